// What assistive technology reads from the real window: the game's live region, followed over
// the accessibility bus (AT-SPI) of a private session bus, says each round's progress as the
// player types.
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { Desktop, type RunningGame } from './desktop';
import { ROOT } from '../support/paths';
import { start, stopTree, waitFor, type Started } from '../support/processes';
import { press, steerDrawsToFirst, waitForRoute, waitForText } from './screens';

const WATCHER = join(ROOT, 'tests/e2e/atspi/watch_live_region.py');
// the system's own interpreter, which has the introspection bindings of the accessibility library
const PYTHON = '/usr/bin/python3';

interface Seen {
  kind: string;
  text?: string;
  role?: string;
}

describe('the live region in the accessibility tree of the real window', () => {
  let bus: Started;
  let address: string;
  let desktop: Desktop;
  let game: RunningGame;
  let watcher: Started;

  const seen = (): Seen[] =>
    watcher
      .output()
      .split('\n')
      .filter((line) => line.startsWith('{'))
      .map((line) => JSON.parse(line) as Seen);

  beforeAll(async () => {
    bus = start('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { PATH: process.env.PATH });
    address = await waitFor('the session bus address', () => /^unix:\S+/m.exec(bus.output())?.[0]);
    desktop = await Desktop.open((home) => {
      // the accessibility bridge on, reached through the private session bus
      const { NO_AT_BRIDGE: _bridge, GTK_A11Y: _a11y, ...env } = home.env;
      return { ...env, DBUS_SESSION_BUS_ADDRESS: address };
    });
    // listening before the program starts: the web view tells only listeners it knows of at its start
    watcher = start(PYTHON, [WATCHER, 'rabenwort2', '90'], {
      PATH: process.env.PATH,
      DISPLAY: desktop.display.name,
      DBUS_SESSION_BUS_ADDRESS: address,
      HOME: desktop.home.path,
    });
    game = await desktop.launch();
  });
  afterAll(async () => {
    await watcher?.stop();
    await desktop?.close();
    if (bus) await stopTree(bus.pid);
  });

  it('shows the prompt, then each mistake and each letter found, as the player types', async () => {
    const { session } = game;
    await steerDrawsToFirst(session);
    await press(session, '▶ Spielen');
    await waitForRoute(session, 'game');
    // "das Buch" → "book"
    const said = (text: string) =>
      waitFor(`"${text}" on the accessibility bus; seen: ${JSON.stringify(seen())}`, () =>
        seen().some((s) => s.kind === 'text' && s.text === text) ? true : undefined, 30_000);

    await said('Übersetze: das Buch. Wort: Lücke Lücke Lücke Lücke. Fehler: 0 von 6.');
    expect(seen().find((s) => s.kind === 'live')?.role).toBe('status bar');
    await session.pressKeys('x');
    await said('Wort: Lücke Lücke Lücke Lücke. Fehler: 1 von 6.');
    await session.pressKeys('o');
    await said('Wort: Lücke O O Lücke. Fehler: 1 von 6.');
    await session.pressKeys('b', 'k');
    await waitForText(session, '.overlay .headline', (t) => t === 'GESCHAFFT!');
    await said('Geschafft! Das gesuchte Wort war: BOOK');
  });
});
