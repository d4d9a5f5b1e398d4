// Starting each contender on the benchmark's Xvfb display, each in a fresh HOME: a WebKitGTK
// program (the floor or the game) through WebKitWebDriver, and Chromium in app mode through
// its DevTools port. Both hand back a way to run scripts in the page and press keys.
import { mkdtempSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { RECORD_EXIT } from '../../tests/e2e/desktop';
import { makeHome, start, startDriver, stopTree, waitFor, type Display } from '../../tests/e2e/processes';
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

// A shell that bundles its own browser, as a user would start it: a window in app mode, with
// no first-run UI and no background traffic. Root needs --no-sandbox.
const CHROMIUM_APP_ARGS = [
  '--no-sandbox',
  '--no-first-run',
  '--no-default-browser-check',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-default-apps',
  '--password-store=basic',
  '--window-size=900,600',
  '--remote-debugging-port=0',
];

/** Chromium in app mode showing `url`. */
export async function launchChromium(display: Display, url: string): Promise<Launched> {
  const home = makeHome(display, 'rw2-bench-chromium-');
  const profile = join(home.path, 'chromium-profile');
  const browserProcess = start('/usr/bin/chromium', [...CHROMIUM_APP_ARGS, `--user-data-dir=${profile}`, `--app=${url}`], home.env);
  let connection: Awaited<ReturnType<typeof chromium.connectOverCDP>> | undefined;
  const stop = async () => {
    await connection?.close().catch(() => undefined);
    await stopTree(browserProcess.pid);
    home.remove();
  };
  try {
    const began = startedAt(browserProcess.pid);
    const port = await waitFor('the DevTools port', () => readLine(join(profile, 'DevToolsActivePort')));
    connection = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
    const c = connection;
    const page = await waitFor('the app window', () =>
      c
        .contexts()
        .flatMap((context) => context.pages())
        .find((p) => p.url().startsWith(url)),
    );
    return {
      pid: browserProcess.pid,
      startedAt: began,
      page: {
        run: (body, ...args) => page.evaluate(`(function () { ${body} }).apply(null, ${JSON.stringify(args)})`),
        press: (key) => page.keyboard.press(key),
      },
      stop,
    };
  } catch (error) {
    await stop();
    throw error;
  }
}
