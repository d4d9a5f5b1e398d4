// The X11 window tool (tools/xwin, built by CMake into the automation build): finds the
// program's window by its title, reads its mean colour and closes it as a window manager would.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { ROOT } from '../support/paths';

const BUILD = join(ROOT, 'build/automation');
const TOOL = join(BUILD, 'tools/xwin/rw2-xwin');
let built = false;

function tool(): string {
  if (!built) {
    execFileSync('cmake', ['--build', BUILD, '--target', 'rw2-xwin'], { stdio: 'ignore' });
    built = true;
  }
  return TOOL;
}

function run(display: string, ...args: string[]): string | undefined {
  try {
    return execFileSync(tool(), args, { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' }).trim();
  } catch {
    return undefined;
  }
}

export interface FoundWindow {
  id: string;
  width: number;
  height: number;
  viewable: boolean;
}

export function findWindow(display: string, title: string): FoundWindow | undefined {
  const match = run(display, 'find', title)?.match(/^(\d+) (\d+) (\d+) (viewable|unmapped)$/);
  if (!match) return undefined;
  return { id: match[1]!, width: Number(match[2]), height: Number(match[3]), viewable: match[4] === 'viewable' };
}

/** Mean red, green and blue of the window's content. */
export function meanColour(display: string, title: string): [number, number, number] | undefined {
  const window = findWindow(display, title);
  const values = window?.viewable ? run(display, 'mean', window.id)?.split(' ').map(Number) : undefined;
  return values?.length === 3 ? (values as [number, number, number]) : undefined;
}

/** Sends WM_DELETE_WINDOW, as the title bar's close button does. */
export function closeWindow(display: string, title: string): boolean {
  const window = findWindow(display, title);
  return window !== undefined && run(display, 'close', window.id) !== undefined;
}
