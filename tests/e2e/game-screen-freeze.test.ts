// Entering and leaving the game screen again and again while the page allocates and drops large
// strings, so that its collector runs all the time: media elements of earlier game screens
// must never be torn down under the page's feet, which could deadlock its process for good.
// The window answers after every visit, and the page keeps the process it started with (the
// program's watchdog would have replaced a frozen one).
import { describe, expect, it } from 'vitest';
import { named, processTree } from '../support/processes';
import { desktopSuite } from './desktopSuite';
import { press, waitForRoute } from './screens';

const VISITS = 30;
const WEB_PROCESS = 'WebKitWebProces';

// about 16 MB of strings every 100 ms, kept only until the next round
const MEMORY_PRESSURE = `
  window.rw2Pressure = setInterval(() => {
    const junk = [];
    for (let i = 0; i < 8; i++) junk.push((String(i) + Math.random()).repeat(100_000));
    window.rw2Junk = junk;
  }, 100);`;

describe('the game screen under memory pressure', () => {
  const suite = desktopSuite();

  it.each([1, 2, 3])(`run %i: ${VISITS} visits, and the window answers after each`, async () => {
    const game = await suite.desktop.launch();
    try {
      const { session } = game;
      const [webProcess] = named(processTree(game.pid), WEB_PROCESS);
      expect(webProcess, 'no web process below the program').toBeDefined();
      await session.execute(MEMORY_PRESSURE);
      for (let visit = 1; visit <= VISITS; visit++) {
        await press(session, '▶ Spielen');
        await waitForRoute(session, 'game');
        // the media elements are made when the sound is first switched on
        await press(session, '🔇 Sound aus');
        await press(session, 'Go back');
        await waitForRoute(session, 'index');
      }
      expect(named(processTree(game.pid), WEB_PROCESS)).toEqual([webProcess]);
      expect(await game.quit()).toBe(0);
    } finally {
      await game.kill(); // a frozen run leaves nothing for the next
    }
  }, 300_000);
});
