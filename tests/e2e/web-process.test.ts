// The page's web process dies under the game (a crash, the memory killer, kill -9): the window
// shows the home screen again within seconds, and a name the page had just confirmed as saved
// is still there after a restart (the storage lives in the network process, which goes on).
// A web process that dies while it still starts makes the web view library end the whole
// program; the program then starts again on the same profile, and nothing saved is lost.
import { describe, expect, it } from 'vitest';
import { isAlive, killEachNew, named, processTree, start, stopTree, waitFor } from '../support/processes';
import { PROGRAM, type RunningGame } from './desktop';
import { desktopSuite } from './desktopSuite';
import { storedName, submitName, waitForText } from './screens';
import { closeWindow, findWindow, meanColour, pressKey } from './xwindow';
import type { WebDriverSession } from './webdriver';

/** The PIDs below the program whose command name starts with `name`. */
function helpers(game: RunningGame, name: string): number[] {
  return named(processTree(game.pid), name);
}

async function saveName(session: WebDriverSession, name: string): Promise<void> {
  await submitName(session, name);
  await waitForText(session, '[role=dialog] .title', (t) => t === 'Gespeichert');
}

const TITLE = 'Rabenwort 2 – Nebelfjord';
const WEB_PROCESS = 'WebKitWebProces';

/** Closes the window, waiting for one that a restart may still be putting up. */
async function closeGameWindow(display: string): Promise<void> {
  await waitFor('the window to close', () => (closeWindow(display, TITLE) ? true : undefined), 30_000);
}

async function darkHomeScreen(display: string): Promise<void> {
  await waitFor('the dark home screen', () => {
    const mean = meanColour(display, TITLE);
    return mean && Math.max(...mean) < 110 ? mean : undefined;
  }, 60_000);
}

describe('the web process dies', () => {
  const suite = desktopSuite();

  it('the home screen comes back, and the saved name stays', async () => {
    const name = 'WebKitWebProces';
    const player = 'Freya';
    const game = await suite.desktop.launch();
    await saveName(game.session, player);
    const [victim] = helpers(game, name);
    expect(victim, `no ${name} below the program`).toBeDefined();
    process.kill(victim!, 'SIGKILL');
    // the driver's session ends with the page's process; the window is watched on the screen
    await waitFor('a new process in its place', () => (helpers(game, name).some((pid) => pid !== victim) ? true : undefined), 30_000);
    await waitFor('the dark home screen again', () => {
      const mean = meanColour(suite.desktop.display.name, TITLE);
      return mean && Math.max(...mean) < 110 ? mean : undefined;
    }, 30_000);
    expect(game.alive()).toBe(true);
    expect(closeWindow(suite.desktop.display.name, TITLE)).toBe(true);
    expect(await waitFor('the program to exit', () => game.exitCode(), 15_000)).toBe(0);
    await game.session.delete(5_000).catch(() => undefined); // the driver still counts it

    const again = await suite.desktop.launch();
    expect(await storedName(again.session)).toBe(player);
    expect(await again.quit()).toBe(0);
  }, 180_000);
});

describe('the page stops answering', () => {
  const suite = desktopSuite();

  it('the program ends its process, shows the home screen in a new one and says so', async () => {
    const display = suite.desktop.display.name;
    const game = await suite.desktop.launch();
    const [frozen] = helpers(game, WEB_PROCESS);
    expect(frozen, 'no web process below the program').toBeDefined();
    process.kill(frozen!, 'SIGSTOP');
    try {
      // the web view finds the page unresponsive when it waits for an answer, as to a key press
      await waitFor('the message that the game was loaded again', () => {
        pressKey(display, TITLE, 'a');
        return findWindow(display, 'Spiel neu geladen')?.viewable ? true : undefined;
      }, 60_000);
    } finally {
      if (isAlive(frozen!)) process.kill(frozen!, 'SIGCONT');
    }
    await waitFor('a new web process in its place', () => {
      const now = helpers(game, WEB_PROCESS);
      return now.length > 0 && !now.includes(frozen!) ? true : undefined;
    }, 30_000);
    await darkHomeScreen(display);
    expect(game.alive()).toBe(true);
    await closeGameWindow(display);
    expect(await waitFor('the program to exit', () => game.exitCode(), 15_000)).toBe(0);
    await game.session.delete(5_000).catch(() => undefined);
  }, 180_000);
});

describe('a game that keeps crashing', () => {
  const suite = desktopSuite();

  it('is given up after six crashes in a minute, and the player is told so', async () => {
    const display = suite.desktop.display.name;
    const program = start(PROGRAM, [], suite.desktop.home.env);
    const game = () => processTree(program.pid).find((pid) => pid !== program.pid && named([pid], 'rabenwort2').length === 1);
    try {
      let crashed: number | undefined;
      for (let crash = 1; crash <= 6; crash++) {
        const current = await waitFor('the game started (again)', () => {
          const pid = game();
          return pid !== undefined && pid !== crashed && findWindow(display, TITLE)?.viewable ? pid : undefined;
        }, 60_000);
        process.kill(current, 'SIGSEGV');
        crashed = current;
      }
      await waitFor('the message that the game was given up', () => (findWindow(display, 'Rabenwort 2 – Spiel beendet')?.viewable ? true : undefined), 60_000);
      expect(closeWindow(display, 'Rabenwort 2 – Spiel beendet')).toBe(true);
      await waitFor('the program to end', () => (program.child.exitCode !== null || program.child.signalCode !== null ? true : undefined), 15_000);
      expect(program.child.signalCode, program.output()).toBe('SIGSEGV');
      expect(program.output()).toContain('giving up');
    } finally {
      await stopTree(program.pid);
    }
  }, 180_000);
});

describe('web processes that die while they start', () => {
  const suite = desktopSuite();

  it('never take the game down: the first three killed at once, the window comes back', async () => {
    const killer = killEachNew(suite.desktop.home.path, WEB_PROCESS, 3);
    const program = start(PROGRAM, [], suite.desktop.home.env);
    try {
      await waitFor('three web processes killed', () => (killer.killed.length === 3 ? true : undefined), 90_000);
      await darkHomeScreen(suite.desktop.display.name);
      expect(program.child.exitCode, program.output()).toBeNull();
      // at least one of them died before reporting its process id, which ends the program
      expect(program.output()).toContain('starting it again');
      await closeGameWindow(suite.desktop.display.name);
      const code = await Promise.race([program.exited, new Promise((done) => setTimeout(() => done('still running'), 15_000))]);
      expect(code, program.output()).toBe(0);
    } finally {
      killer.stop();
      await stopTree(program.pid);
    }
  }, 180_000);

  it('keeps a name saved just before', async () => {
    const player = 'Sigrun';
    const game = await suite.desktop.launch();
    await saveName(game.session, player);
    // the page's process dies; its replacement is killed while it starts
    const killer = killEachNew(suite.desktop.home.path, WEB_PROCESS, 2);
    try {
      await waitFor('two web processes killed', () => (killer.killed.length === 2 ? true : undefined), 60_000);
    } finally {
      killer.stop();
    }
    await darkHomeScreen(suite.desktop.display.name);
    await closeGameWindow(suite.desktop.display.name);
    await waitFor('the program to exit', () => game.exitCode(), 30_000);
    await game.session.delete(5_000).catch(() => undefined);

    const again = await suite.desktop.launch();
    expect(await storedName(again.session)).toBe(player);
    expect(await again.quit()).toBe(0);
  }, 180_000);
});
