// The game program under WebDriver: one Xvfb, one throw-away HOME and one WebKitWebDriver per
// test file, and the program started (and restarted) by the driver in that HOME.
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT } from '../support/paths';
import { isAlive, makeHome, startDriver, startXvfb, stopTree, waitFor, type Display, type Driver, type Home } from '../support/processes';
import { WebDriverSession } from './webdriver';

export const PROGRAM = process.env.RW2_PROGRAM ?? join(ROOT, 'build/automation/host/rabenwort2');
export const ORIGIN = 'rabenwort://localhost';
export const RECORD_EXIT = join(ROOT, 'tests/e2e/record-exit.sh');

export class Desktop {
  private running: RunningGame | undefined;

  private constructor(
    readonly display: Display,
    readonly home: Home,
    readonly driver: Driver,
  ) {}

  /**
   * `environment` may change what the program finds in its throw-away HOME; `screen` is the
   * size of the X screen, which bounds the window's.
   */
  static async open(environment?: (home: Home) => NodeJS.ProcessEnv, screen?: { width: number; height: number }): Promise<Desktop> {
    if (!existsSync(PROGRAM)) throw new Error(`no automation build at ${PROGRAM}: run scripts/test-e2e.sh`);
    const display = await startXvfb(screen?.width, screen?.height);
    const home = makeHome(display);
    try {
      const driver = await startDriver(environment ? environment(home) : home.env);
      return new Desktop(display, home, driver);
    } catch (error) {
      await home.remove();
      await display.stop();
      throw error;
    }
  }

  /** Starts the program through a new WebDriver session and waits for its first screen. */
  async launch(): Promise<RunningGame> {
    if (this.running?.alive()) throw new Error('the program is already running');
    const stateDir = mkdtempSync(join(this.home.path, 'run-'));
    const session = await WebDriverSession.create(this.driver.url, {
      binary: RECORD_EXIT,
      args: [stateDir, PROGRAM, '--automation'],
    });
    const pid = Number(await waitFor('the program PID', () => readIfExists(join(stateDir, 'pid'))));
    this.running = new RunningGame(session, pid, stateDir);
    await waitFor('the first screen', () =>
      session.execute<boolean>("return !!document.querySelector('.stack-entry')").then((ok) => (ok ? true : undefined)),
    );
    return this.running;
  }

  /** Stops whatever still runs, by PID, and removes the throw-away HOME. */
  async close(): Promise<void> {
    if (this.running) await this.running.kill();
    await this.driver.stop();
    await this.display.stop();
    await this.home.remove();
  }
}

function readIfExists(path: string): string | undefined {
  try {
    const text = readFileSync(path, 'utf8').trim();
    return text === '' ? undefined : text;
  } catch {
    return undefined;
  }
}

export class RunningGame {
  constructor(
    readonly session: WebDriverSession,
    readonly pid: number,
    private readonly stateDir: string,
  ) {}

  alive(): boolean {
    return isAlive(this.pid);
  }

  /** The exit code once the program has ended, else undefined. */
  exitCode(): number | undefined {
    const text = readIfExists(join(this.stateDir, 'exit'));
    return text === undefined ? undefined : Number(text);
  }

  /** Ends the session the way a user closes the window, and returns the program's exit code. */
  async quit(): Promise<number> {
    await this.session.delete();
    return waitFor('the program to exit', () => this.exitCode(), 10_000);
  }

  async kill(): Promise<void> {
    if (this.alive()) {
      try {
        await this.session.delete(5_000);
      } catch {
        // the driver may have lost the program already, or hang
      }
      // a program that the driver closed ends by itself; whatever is left is stopped by PID
      await waitFor('the program to end', () => (this.alive() ? undefined : true), 2_000).catch(() => undefined);
      await stopTree(this.pid);
    }
    // the starter writes the exit code into the folder once the program has ended: removing the
    // folder before that races with the write
    await waitFor('the exit code to be written', () => (this.exitCode() === undefined ? undefined : true), 5_000).catch(() => undefined);
    rmSync(this.stateDir, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}
