// The programs measured side by side on the screen, each started as a user starts it: in a
// fresh HOME, on an X display of its own, without any way in for a measuring tool.
import { makeHome, processTree, sleep, start, startXvfb, stopTree, type Home, type Started } from '../../tests/support/processes';
import { commandName, startedAt } from './procfs';
import { XWin } from './xwin';

export const SCREEN = { width: 1920, height: 1080 } as const;

export interface Contender {
  /** column heading in the report */
  label: string;
  command: string;
  args: string[];
  env?: NodeJS.ProcessEnv;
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
];

export function contenders(paths: { floor: string; release: string; appUrl: string }): Record<'floor' | 'game' | 'chromium' | 'khangman', Contender> {
  return {
    floor: { label: 'bare web view (floor)', command: paths.floor, args: [] },
    game: { label: 'Rabenwort 2 (Release)', command: paths.release, args: [] },
    chromium: {
      label: 'Chromium --app',
      command: '/usr/bin/chromium',
      args: [...CHROMIUM_APP_ARGS, `--app=${paths.appUrl}`],
    },
    khangman: { label: 'KHangMan', command: '/usr/bin/khangman', args: [], env: { QT_QPA_PLATFORM: 'xcb' } },
  };
}

/** A contender running on its own display. */
export interface Running {
  readonly pid: number;
  /** wall-clock start of its process (ms since the epoch) */
  readonly startedAt: number;
  readonly xwin: XWin;
  readonly home: Home;
  /** the X server's own process, which draws what the program sends */
  readonly xserverPid: number | undefined;
  /** the process tree of the program */
  tree(): number[];
  stop(): Promise<void>;
}

// The only X server below this process at a time: each contender gets a display of its own.
function xserver(): number | undefined {
  return processTree(process.pid)
    .filter((pid) => commandName(pid) === 'Xvfb')
    .pop();
}

/**
 * Starts `contender` on a fresh display; `beforeStart` runs once the display is up and before
 * the program starts (to begin watching the screen from the first moment).
 */
export async function launch<T>(
  tool: string,
  contender: Contender,
  beforeStart: (xwin: XWin, home: Home) => T,
): Promise<{ running: Running; before: T }> {
  const display = await startXvfb(SCREEN.width, SCREEN.height);
  const xwin = new XWin(tool, display.name);
  const home = makeHome(display, 'rw2-bench-');
  let program: Started | undefined;
  const stop = async () => {
    if (program) {
      // close the window as a user does, so the program can end in an orderly way
      const window = await xwin.largestWindow(0).catch(() => undefined);
      if (window) await xwin.close(window).catch(() => undefined);
      await Promise.race([program.exited, sleep(3_000)]);
      await stopTree(program.pid);
    }
    await display.stop();
    home.remove();
  };
  try {
    const before = beforeStart(xwin, home);
    program = start(contender.command, contender.args, { ...home.env, ...contender.env });
    const pid = program.pid;
    return {
      before,
      running: { pid, startedAt: startedAt(pid), xwin, home, xserverPid: xserver(), tree: () => processTree(pid), stop },
    };
  } catch (error) {
    await stop();
    throw error;
  }
}
