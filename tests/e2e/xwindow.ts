// The small Xlib tool of xwindow.c, built on first use: finds the program's window by its
// title, reads its mean colour and closes it as a window manager would.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { E2E_DIR, ROOT } from './paths';

const SOURCE = join(E2E_DIR, 'xwindow.c');
const TOOL = join(ROOT, 'build/e2e-tools/xwindow');

function tool(): string {
  if (!existsSync(TOOL) || statSync(TOOL).mtimeMs < statSync(SOURCE).mtimeMs) {
    mkdirSync(resolve(TOOL, '..'), { recursive: true });
    execFileSync('cc', ['-O2', '-Wall', '-o', TOOL, SOURCE, '-lX11']);
  }
  return TOOL;
}

function run(display: string, action: string, title: string): string | undefined {
  try {
    return execFileSync(tool(), [action, title], { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' }).trim();
  } catch {
    return undefined;
  }
}

export interface FoundWindow {
  width: number;
  height: number;
  viewable: boolean;
}

export function findWindow(display: string, title: string): FoundWindow | undefined {
  const line = run(display, 'find', title)?.split('\n')[0];
  const match = line?.match(/^0x[0-9a-f]+ (\d+)x(\d+) (viewable|unmapped)$/);
  if (!match) return undefined;
  return { width: Number(match[1]), height: Number(match[2]), viewable: match[3] === 'viewable' };
}

/** Mean red, green and blue of the window's content. */
export function meanColour(display: string, title: string): [number, number, number] | undefined {
  const values = run(display, 'mean', title)?.split(' ').map(Number);
  return values?.length === 3 ? (values as [number, number, number]) : undefined;
}

/** Sends WM_DELETE_WINDOW, as the title bar's close button does. */
export function closeWindow(display: string, title: string): boolean {
  return run(display, 'close', title) !== undefined;
}
