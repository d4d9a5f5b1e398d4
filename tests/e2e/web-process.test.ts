// The page's web process dies under the game (a crash, the memory killer, kill -9): the window
// shows the home screen again within seconds, and a name the page had just confirmed as saved
// is still there after a restart (the storage lives in the network process, which goes on).
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import type { RunningGame } from './desktop';
import { desktopSuite } from './desktopSuite';
import { processTree, waitFor } from '../support/processes';
import { press, waitForRoute, waitForText } from './screens';
import { closeWindow, meanColour } from './xwindow';
import type { WebDriverSession } from './webdriver';

/** The PIDs below the program whose command name starts with `name`. */
function helpers(game: RunningGame, name: string): number[] {
  return processTree(game.pid).filter((pid) => {
    try {
      return readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith(name);
    } catch {
      return false;
    }
  });
}

async function saveName(session: WebDriverSession, name: string): Promise<void> {
  await press(session, '⚙️ Einstellungen');
  await waitForRoute(session, 'settings');
  const [field] = await session.findElements('.settings input');
  await session.execute("arguments[0].value = '';", field);
  await session.typeInto(field!, name);
  await press(session, '💾 Speichern');
  await waitForText(session, '[role=dialog] .title', (t) => t === 'Gespeichert');
}

async function storedName(session: WebDriverSession): Promise<string | undefined> {
  const text = await session.execute<string | null>("return localStorage.getItem('rw2_settings');");
  return text === null ? undefined : (JSON.parse(text) as { name?: string }).name;
}

const TITLE = 'Rabenwort 2 – Nebelfjord';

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
  });
});
