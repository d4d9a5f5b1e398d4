// "Gespeichert" means kept: the whole program (game, web and network processes, supervisor) is
// killed at a random moment 0–0.4 s after the page confirms a name, which is where the web
// view's own storage has not reached the disk yet, and the next start finds the name.
import { describe, expect, it } from 'vitest';
import { processTree, sleep, waitFor } from '../support/processes';
import { desktopSuite } from './desktopSuite';
import { press, submitName, waitForRoute, waitForText } from './screens';
import type { WebDriverSession } from './webdriver';

const CYCLES = 20;

/** The name the settings screen offers, as the player sees it; '' when it shows none. */
async function shownName(session: WebDriverSession): Promise<string> {
  await press(session, '⚙️ Einstellungen');
  await waitForRoute(session, 'settings');
  const value = () => session.execute<string>("return document.querySelector('.settings input').value");
  return waitFor('a name in the field', async () => ((await value()) === '' ? undefined : value()), 10_000).catch(() => '');
}

describe('a name killed right after "Gespeichert"', () => {
  const suite = desktopSuite();

  it(`is there after the next start, ${CYCLES} times out of ${CYCLES}`, async () => {
    const lost: string[] = [];
    for (let cycle = 1; cycle <= CYCLES; cycle++) {
      const game = await suite.desktop.launch();
      if (cycle > 1 && (await shownName(game.session)) !== `Skalde${cycle - 1}`) lost.push(`Skalde${cycle - 1}`);
      const name = `Skalde${cycle}`;
      await submitName(game.session, name);
      await waitForText(game.session, '[role=dialog] .title', (t) => t === 'Gespeichert');
      // the fault to survive, at a random point of the window the issue is about
      await sleep(Math.random() * 400);
      const tree = processTree(game.pid);
      for (const pid of tree) {
        try {
          process.kill(pid, 'SIGKILL');
        } catch {
          // already gone
        }
      }
      await waitFor('the killed program to be gone', () => (game.alive() ? undefined : true));
      await game.session.delete(5_000).catch(() => undefined);
      await game.kill();
    }
    const last = await suite.desktop.launch();
    if ((await shownName(last.session)) !== `Skalde${CYCLES}`) lost.push(`Skalde${CYCLES}`);
    expect(await last.quit()).toBe(0);
    expect(lost, `lost ${lost.length} of ${CYCLES}`).toEqual([]);
  }, 900_000);
});
