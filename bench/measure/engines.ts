// The game's test build in a fresh HOME, started through WebKitWebDriver: a way to run scripts
// in its page, for the benchmark's walks that read where the controls lie.
import { mkdtempSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { RECORD_EXIT } from '../../tests/e2e/desktop';
import { makeHome, startDriver, stopTree, waitFor, type Display } from '../../tests/support/processes';
import { KEYS, WebDriverSession } from '../../tests/e2e/webdriver';
import { startedAt } from './procfs';

export interface PageHandle {
  /** runs a function body in the page (arguments in `arguments`) */
  run<T>(body: string, ...args: unknown[]): Promise<T>;
  /** one key press: a character, or "Enter" */
  press(key: string): Promise<void>;
}

export interface Launched {
  /** the program's own process; its descendants are its web engine */
  pid: number;
  /** wall-clock start of that process (ms since the epoch) */
  startedAt: number;
  page: PageHandle;
  stop(): Promise<void>;
}

function readLine(path: string): string | undefined {
  try {
    return readFileSync(path, 'utf8').split('\n')[0]?.trim() || undefined;
  } catch {
    return undefined;
  }
}

/** A WebKitGTK program with the game's `--automation` switch. */
export async function launchWebKit(display: Display, binary: string): Promise<Launched> {
  const home = makeHome(display, 'rw2-bench-');
  const driver = await startDriver(home.env);
  let session: WebDriverSession | undefined;
  let pid: number | undefined;
  const stop = async () => {
    await session?.delete(5_000).catch(() => undefined);
    if (pid !== undefined) await stopTree(pid);
    await driver.stop();
    home.remove();
  };
  try {
    const stateDir = mkdtempSync(join(home.path, 'run-'));
    session = await WebDriverSession.create(driver.url, { binary: RECORD_EXIT, args: [stateDir, binary, '--automation'] });
    pid = Number(await waitFor('the program PID', () => readLine(join(stateDir, 'pid'))));
    const s = session;
    return {
      pid,
      startedAt: startedAt(pid),
      page: {
        run: (body, ...args) => s.execute(body, ...args),
        press: (key) => s.pressKeys(key === 'Enter' ? KEYS.enter : key),
      },
      stop,
    };
  } catch (error) {
    await stop();
    throw error;
  }
}
