// The X11 window tool (tools/xwin, built by CMake into the automation build): finds the
// program's window by its title, reads its pixels, clicks and types into it as a user does, and
// closes it as a window manager would.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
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

/** One key press and release in the window, as the player types it. */
export function pressKey(display: string, title: string, keysym: string): boolean {
  const window = findWindow(display, title);
  return window !== undefined && run(display, 'key', window.id, keysym) !== undefined;
}

/** The window's pixels as the X server holds them: red, green, blue per pixel, row by row. */
export interface Pixels {
  width: number;
  height: number;
  rgb: Buffer;
}

export function windowPixels(display: string, title: string): Pixels {
  const window = findWindow(display, title);
  if (!window?.viewable) throw new Error(`no viewable window "${title}"`);
  const dir = mkdtempSync(join(tmpdir(), 'rw2-shot-'));
  try {
    const file = join(dir, 'window.ppm');
    if (run(display, 'shot', window.id, file) === undefined) throw new Error('no screenshot of the window');
    return readPpm(readFileSync(file));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/** A binary PPM (P6, 8 bits per channel), as the tool writes it. */
function readPpm(bytes: Buffer): Pixels {
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(bytes.subarray(0, 64).toString('latin1'));
  if (!header) throw new Error('not a binary PPM');
  const width = Number(header[1]);
  const height = Number(header[2]);
  return { width, height, rgb: bytes.subarray(header[0].length, header[0].length + width * height * 3) };
}

/** A real pointer click (XTest) at window coordinates. */
export function clickAt(display: string, title: string, x: number, y: number): void {
  const window = findWindow(display, title);
  if (!window || run(display, 'click', window.id, String(Math.round(x)), String(Math.round(y))) === undefined) {
    throw new Error(`no click at ${x}, ${y} in "${title}"`);
  }
}

/** A real key press and release (XTest) into the window; `keysym` as X names it ("x", "Return", "Tab"). */
export function pressKeyIn(display: string, title: string, keysym: string): void {
  const window = findWindow(display, title);
  if (!window || run(display, 'key', window.id, keysym) === undefined) throw new Error(`no key ${keysym} in "${title}"`);
}
