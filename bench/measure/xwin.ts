// The X11 window tool (tools/xwin) on one display: what the screen shows, and input as a user
// gives it (XTest).
import { execFile, spawn } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Wall-clock times (ms since the epoch) of a start as the screen showed it. */
export interface Watched {
  /** the first frame that is not a single colour */
  content: number;
  /** the first frame of the look that then held for the settle time */
  final: number;
}

export class XWin {
  constructor(
    private readonly tool: string,
    readonly display: string,
  ) {}

  private async call(...args: string[]): Promise<string> {
    const { stdout } = await run(this.tool, args, { env: { ...process.env, DISPLAY: this.display } });
    return stdout.trim();
  }

  /** The largest top-level window's id, waiting up to `timeoutS` for one. */
  async largestWindow(timeoutS = 30): Promise<string> {
    return (await this.call('find-largest', String(timeoutS))).split(' ')[0]!;
  }

  /**
   * Follows the largest window from now on (start it before the program), a frame every
   * `intervalMs`, until a look has held for `settleS`; saves that look to `shot` when given.
   */
  watch(intervalMs: number, settleS: number, timeoutS: number, shot?: string): Promise<Watched> {
    const args = ['watch', String(intervalMs), String(settleS), String(timeoutS), ...(shot ? [shot] : [])];
    const child = spawn(this.tool, args, { env: { ...process.env, DISPLAY: this.display }, stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    child.stdout.on('data', (chunk: Buffer) => (out += chunk.toString()));
    child.stderr.on('data', (chunk: Buffer) => (err += chunk.toString()));
    return new Promise((resolve, reject) => {
      child.on('exit', (code) => {
        const time = (what: string) => Number(out.match(new RegExp(`^${what} (\\d+)`, 'm'))?.[1]);
        const watched = { content: time('content'), final: time('final') };
        if (code === 0 && Number.isFinite(watched.content) && Number.isFinite(watched.final)) resolve(watched);
        else reject(new Error(`watching the screen failed (${code}): ${err.trim()}`));
      });
    });
  }

  async click(window: string, x: number, y: number): Promise<void> {
    await this.call('click', window, String(Math.round(x)), String(Math.round(y)));
  }

  async scroll(window: string, x: number, y: number, notches: number): Promise<void> {
    await this.call('scroll', window, String(Math.round(x)), String(Math.round(y)), String(notches));
  }

  async key(window: string, keysym: string): Promise<void> {
    await this.call('key', window, keysym);
  }

  /** Key press → first change of `region` on the screen, in ms; undefined when none came. */
  async keyToRepaint(window: string, keysym: string, region: Rect, timeoutMs: number): Promise<number | undefined> {
    const answer = await this.call('keylat', window, keysym, ...rectArgs(region), String(timeoutMs));
    return answer === 'miss' ? undefined : Number(answer);
  }

  /** Key press → first change of `region` and of `inner`, a part of it, in ms; undefined for one that did not change. */
  async keyToRepaints(window: string, keysym: string, region: Rect, inner: Rect, timeoutMs: number): Promise<[number | undefined, number | undefined]> {
    const answer = await this.call('keylat', window, keysym, ...rectArgs(region), String(timeoutMs), ...rectArgs(inner));
    const [whole, part] = answer.split(' ').map((ms) => (ms === 'miss' ? undefined : Number(ms)));
    return [whole, part];
  }

  /** Repaints of the window that reach the X server over `seconds`, and the pixels they cover. */
  async frames(window: string, seconds: number): Promise<{ repaints: number; pixels: number }> {
    const [repaints, pixels] = (await this.call('frames', window, String(seconds))).split(' ').map(Number);
    return { repaints: repaints!, pixels: pixels! };
  }

  async minimise(window: string, down: boolean): Promise<void> {
    await this.call(down ? 'minimise' : 'restore', window);
  }

  async close(window: string): Promise<void> {
    await this.call('close', window);
  }

  async shot(window: string, path: string): Promise<void> {
    await this.call('shot', window, path);
  }
}

function rectArgs(r: Rect): string[] {
  return [r.x, r.y, r.width, r.height].map((v) => String(Math.round(v)));
}
