// Two starts on one profile: the second start is handed to the game that already runs there,
// which opens a second main window on the same web context, so both windows share one storage
// and nothing one of them saves is lost. Through the session bus where there is one, through a
// lock and a socket in the profile folder where there is none. Starts on different profiles
// never meet, and a test build under WebDriver never hands itself over. A start that the game
// on its profile does not answer (it is stopped) tells the player so, and the game opens no
// window for it when it resumes.
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { Desktop, PROGRAM } from './desktop';
import { desktopSuite } from './desktopSuite';
import { makeHome, processTree, start, startXvfb, stopTree, waitFor, type Display, type Home, type Started } from '../support/processes';
import { press, waitForRoute, waitForText } from './screens';
import type { WebDriverSession } from './webdriver';
import { closeWindow, findWindow } from './xwindow';

const TITLE = 'Rabenwort 2 – Nebelfjord';
const NOT_ANSWERING = 'Rabenwort 2 antwortet nicht';

/** How many top-level windows on the display carry the game's title. */
function gameWindows(display: string): number {
  const tree = execFileSync('xwininfo', ['-root', '-children'], { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' });
  return tree.split('\n').filter((line) => line.includes(`"${TITLE}"`)).length;
}

async function windowsOnDisplay(display: string, count: number): Promise<void> {
  await waitFor(`${count} game windows`, () => (gameWindows(display) === count ? true : undefined), 30_000);
}

async function exitCode(program: Started, timeoutMs = 30_000): Promise<number | string> {
  return Promise.race([program.exited, new Promise<string>((done) => setTimeout(() => done('still running'), timeoutMs))]);
}

/** Files a highscore entry the way the game's record operation does: read, add, write back. */
async function fileScore(session: WebDriverSession, name: string, score: number): Promise<void> {
  await session.execute(
    `const list = JSON.parse(localStorage.getItem('rw2_highscores') ?? '[]');
    list.push({ name: arguments[0], score: arguments[1], date: '2026-12-15', direction: 'DE→EN', category: 'Alle' });
    localStorage.setItem('rw2_highscores', JSON.stringify(list));`,
    name,
    score,
  );
}

/** Saves `name` on the settings screen, which must be open with an empty field. */
async function saveName(session: WebDriverSession, name: string): Promise<void> {
  const [field] = await session.findElements('.settings .input');
  await session.typeInto(field!, name);
  await press(session, '💾 Speichern');
  await waitForText(session, '[role=dialog] .title', (title) => title === 'Gespeichert');
  await press(session, 'OK');
}

const storedSettings = (session: WebDriverSession) => session.execute<string | null>("return localStorage.getItem('rw2_settings');");

async function storedNames(session: WebDriverSession): Promise<string[]> {
  return session.execute<string[]>("return JSON.parse(localStorage.getItem('rw2_highscores') ?? '[]').map((e) => e.name);");
}

describe('a second start on the same profile without a session bus', () => {
  const suite = desktopSuite({ launch: true, route: 'index' });

  it('ends with 0 and the running game opens a second window on the same storage', async () => {
    const second = start(PROGRAM, [], suite.desktop.home.env);
    expect(await exitCode(second), second.output()).toBe(0);
    await windowsOnDisplay(suite.desktop.display.name, 2);
    const { session } = suite.game;
    const handles = await waitFor('the second window for the driver', async () => {
      const found = await session.windowHandles();
      return found.length === 2 ? found : undefined;
    });

    await fileScore(session, 'Anna', 100);
    await session.switchToWindow(handles[1]!);
    await waitForRoute(session, 'index');
    expect(await storedNames(session)).toEqual(['Anna']);
    await fileScore(session, 'Bert', 100);
    await session.switchToWindow(handles[0]!);
    expect(await storedNames(session)).toEqual(['Anna', 'Bert']);
  });

  it('a choice in one window keeps the name that the other window saved since it opened its game', async () => {
    const { session } = suite.game;
    const [first, second] = await session.windowHandles();
    // the second window's settings screen opens before any name is stored: its field is empty
    await session.switchToWindow(second!);
    await press(session, '⚙️ Einstellungen');
    await waitForRoute(session, 'settings');
    await session.switchToWindow(first!);
    await press(session, '⚙️ Einstellungen');
    await waitForRoute(session, 'settings');
    await saveName(session, 'Alice');
    await press(session, 'Go back');
    await waitForRoute(session, 'index');
    await press(session, '▶ Spielen');
    await waitForText(session, '.prompt', (prompt) => prompt !== '');

    await session.switchToWindow(second!);
    await saveName(session, 'Bob');
    await press(session, 'Go back');
    await waitForRoute(session, 'index');
    await session.switchToWindow(first!);
    await press(session, '4');
    await waitFor('the choice to be stored', async () => ((await storedSettings(session))?.includes('"maxFails":4') ? true : undefined));
    expect(await storedSettings(session)).toBe('{"name":"Bob","direction":"DE→EN","category":"Alle","maxFails":4}');

    await press(session, '🏁 Spiel beenden (Highscore speichern)');
    await waitForRoute(session, 'highscore');
    expect(await storedNames(session)).toEqual(['Anna', 'Bert', 'Bob']);
  });

  it('keeps running when one window closes and ends with 0 when the last one closes', async () => {
    const { session } = suite.game;
    const left = await session.closeWindow();
    expect(left).toHaveLength(1);
    await windowsOnDisplay(suite.desktop.display.name, 1);
    expect(suite.game.alive()).toBe(true);
    await session.switchToWindow(left[0]!);
    await waitForRoute(session, 'index');
    expect(await suite.game.quit()).toBe(0);
  });

  it('finds what both windows saved after a restart', async () => {
    suite.game = await suite.desktop.launch();
    expect(await storedNames(suite.game.session)).toEqual(['Anna', 'Bert', 'Bob']);
  });
});

describe('later starts asking again and again', () => {
  const suite = desktopSuite({ launch: true, route: 'index' });

  it('open at most four windows together; past that each one ends with 0 and opens none', async () => {
    for (let later = 1; later <= 5; later++) {
      const program = start(PROGRAM, [], suite.desktop.home.env);
      // the game answers a start once it has opened its window, or shown the newest instead
      expect(await exitCode(program), program.output()).toBe(0);
      await windowsOnDisplay(suite.desktop.display.name, Math.min(1 + later, 4));
    }
    // the program itself counts its windows, past any drawing still on its way to the screen
    expect(await suite.game.session.windowHandles()).toHaveLength(4);
    expect(gameWindows(suite.desktop.display.name)).toBe(4);
  });
});

describe('starts with a session bus', () => {
  let display: Display;
  let bus: Started;
  let busAddress: string;
  const homes: Home[] = [];
  const programs: Started[] = [];

  const launch = (home: Home) => {
    const program = start(PROGRAM, [], { ...home.env, DBUS_SESSION_BUS_ADDRESS: busAddress });
    programs.push(program);
    return program;
  };

  beforeAll(async () => {
    display = await startXvfb();
    const busDir = mkdtempSync(join(tmpdir(), 'rw2-bus-'));
    busAddress = `unix:path=${join(busDir, 'bus')}`;
    bus = start('dbus-daemon', ['--session', '--nofork', `--address=${busAddress}`, '--print-address=1'], process.env);
    await waitFor('the session bus', () => (bus.output().includes(busDir) ? true : undefined));
    homes.push(makeHome(display, 'rw2-bus-a-'), makeHome(display, 'rw2-bus-b-'));
  });
  afterEach(async () => {
    for (const program of programs.splice(0)) await stopTree(program.pid);
  });
  afterAll(async () => {
    await bus?.stop();
    await display?.stop();
    for (const home of homes) await home.remove();
  });

  it('hands a second start over on the bus, while a start on another profile opens its own game', async () => {
    const first = launch(homes[0]!);
    await windowsOnDisplay(display.name, 1);
    const names = execFileSync(
      'dbus-send',
      ['--bus=' + busAddress, '--print-reply', '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus.ListNames'],
      { encoding: 'utf8' },
    );
    expect(names).toMatch(/"com\.nebelfjord\.rabenwort2\.profile_[0-9a-f]{16}"/);

    const second = launch(homes[0]!);
    expect(await exitCode(second), second.output()).toBe(0);
    await windowsOnDisplay(display.name, 2);

    const elsewhere = launch(homes[1]!);
    await windowsOnDisplay(display.name, 3);
    expect(elsewhere.child.exitCode).toBeNull();
    expect(first.child.exitCode).toBeNull();
  });

  it('never hands a test build under WebDriver over to a game on its profile', async () => {
    launch(homes[0]!);
    await windowsOnDisplay(display.name, 1);
    const dataHome = homes[0]!.env.XDG_DATA_HOME;
    const desktop = await Desktop.open((home) => ({ ...home.env, XDG_DATA_HOME: dataHome, DBUS_SESSION_BUS_ADDRESS: busAddress }));
    try {
      const tested = await desktop.launch();
      await waitForRoute(tested.session, 'index');
      expect(await tested.session.windowHandles()).toHaveLength(1);
      expect(await tested.quit()).toBe(0);
    } finally {
      await desktop.close();
    }
  });
});

describe('a start while the game on its profile is stopped', () => {
  let busAddress: string;
  let bus: Started;

  beforeAll(async () => {
    const busDir = mkdtempSync(join(tmpdir(), 'rw2-bus-'));
    busAddress = `unix:path=${join(busDir, 'bus')}`;
    bus = start('dbus-daemon', ['--session', '--nofork', `--address=${busAddress}`, '--print-address=1'], process.env);
    await waitFor('the session bus', () => (bus.output().includes(busDir) ? true : undefined));
  });
  afterAll(async () => {
    await bus?.stop();
  });

  it.each([
    { name: 'without a session bus', withBus: false },
    { name: 'with a session bus', withBus: true },
  ])('$name: the player is told why nothing opens, and no window appears later', async ({ withBus }) => {
    const display = await startXvfb();
    const home = makeHome(display, 'rw2-stopped-');
    const env = withBus ? { ...home.env, DBUS_SESSION_BUS_ADDRESS: busAddress } : home.env;
    const started: Started[] = [];
    const launch = () => {
      const program = start(PROGRAM, [], env);
      started.push(program);
      return program;
    };
    try {
      const first = launch();
      await windowsOnDisplay(display.name, 1);
      const stopped = processTree(first.pid);
      for (const pid of stopped) process.kill(pid, 'SIGSTOP');
      try {
        const second = launch();
        await waitFor('the message', () => (findWindow(display.name, NOT_ANSWERING)?.viewable ? true : undefined), 60_000);
        expect(closeWindow(display.name, NOT_ANSWERING)).toBe(true);
        expect(await exitCode(second), second.output()).toBe(101);
        expect(gameWindows(display.name)).toBe(1);
      } finally {
        for (const pid of stopped) {
          try {
            process.kill(pid, 'SIGCONT');
          } catch {
            // ended
          }
        }
      }
      // The resumed game answers the next start; a window for the start that gave up would
      // have been opened before this one, so it would be on the screen by now.
      const third = launch();
      expect(await exitCode(third), third.output()).toBe(0);
      await windowsOnDisplay(display.name, 2);
      expect(gameWindows(display.name)).toBe(2);
    } finally {
      for (const program of started) await stopTree(program.pid);
      await home.remove();
      await display.stop();
    }
  }, 180_000);
});
