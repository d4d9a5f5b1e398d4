// Walks through the game's screens with synthetic input, as a user would with pointer, wheel
// and keys. The Release build has no way in for a script, so each walk runs twice: first in the
// test build under WebDriver, where it also reads where each control lies, then in the Release
// build with the same input at the places read before.
import { sleep } from '../../tests/e2e/processes';
import type { PageHandle } from './engines';
import type { Rect, XWin } from './xwin';

/** A control by its label (text or accessible name) or an element by a CSS selector. */
export type Place = { button: string } | { css: string };

/** The rectangle of `arguments[0]` on the top screen, in window coordinates, or null. */
const FIND_PLACE = `
  const place = arguments[0];
  const top = [...document.querySelectorAll('.stack-entry')].pop() ?? document;
  const element = place.css
    ? top.querySelector(place.css)
    : [...top.querySelectorAll('[role=button]')].find(
        (e) => e.textContent.trim() === place.button || e.getAttribute('aria-label') === place.button);
  if (!element) return null;
  const r = element.getBoundingClientRect();
  return { x: r.left, y: r.top, width: r.width, height: r.height };`;

/** Where things lie: read from the page, or replayed from an earlier walk. */
export interface Places {
  find(place: Place): Promise<Rect>;
}

/** Reads each place from the page and keeps it for a replay. */
export class ReadPlaces implements Places {
  readonly found: Rect[] = [];
  constructor(private readonly page: PageHandle) {}
  async find(place: Place): Promise<Rect> {
    const rect = await this.page.run<Rect | null>(FIND_PLACE, place);
    if (!rect) throw new Error(`not on the screen: ${JSON.stringify(place)}`);
    this.found.push(rect);
    return rect;
  }
}

/** Hands out the places of an earlier walk, in the same order. */
export class ReplayedPlaces implements Places {
  private next = 0;
  constructor(private readonly found: readonly Rect[]) {}
  async find(place: Place): Promise<Rect> {
    const rect = this.found[this.next++];
    if (!rect) throw new Error(`the replay asked for more places than the walk read: ${JSON.stringify(place)}`);
    return rect;
  }
}

// time for a pushed screen or a scroll to come to rest before the next step reads a place
const STEP_PAUSE_MS = 1_500;

export class Walker {
  constructor(
    private readonly xwin: XWin,
    private readonly window: string,
    private readonly places: Places,
    private readonly size: { width: number; height: number },
  ) {}

  async place(place: Place): Promise<Rect> {
    return this.places.find(place);
  }

  async click(place: Place): Promise<void> {
    const r = await this.places.find(place);
    const x = r.x + r.width / 2;
    const y = r.y + r.height / 2;
    if (x < 0 || y < 0 || x >= this.size.width || y >= this.size.height) {
      throw new Error(`${JSON.stringify(place)} lies outside the window at ${Math.round(x)},${Math.round(y)}`);
    }
    await this.xwin.click(this.window, x, y);
    await sleep(STEP_PAUSE_MS);
  }

  /** Wheel notches over the middle of the window. */
  async scroll(notches: number): Promise<void> {
    await this.xwin.scroll(this.window, this.size.width / 2, this.size.height / 2, notches);
    await sleep(STEP_PAUSE_MS);
  }

  async minimise(down: boolean): Promise<void> {
    await this.xwin.minimise(this.window, down);
    await sleep(STEP_PAUSE_MS);
  }
}

export const BACK: Place = { button: 'Go back' };

/**
 * Every screen in turn, with `atRest(name)` called while it shows; the game screen also
 * minimised and covered by the highscores screen.
 */
export async function visitScreens(walk: Walker, atRest: (screen: string) => Promise<void>): Promise<void> {
  await atRest('home');
  await walk.click({ button: '▶ Spielen' });
  await atRest('game');
  await walk.minimise(true);
  await atRest('game, window minimised');
  await walk.minimise(false);
  await walk.scroll(10);
  await walk.click({ button: '🏁 Spiel beenden (Highscore speichern)' });
  await atRest('highscores, over the game');
  await walk.click(BACK);
  await walk.click(BACK);
  await walk.click({ button: '⚙️ Einstellungen' });
  await atRest('settings');
  await walk.click(BACK);
  await walk.scroll(5);
  await walk.click({ button: '📜 Lizenz' });
  await atRest('licence');
}

/**
 * Opens the game screen on animal words (short single-line answers), moves the keyboard focus
 * off the controls and scrolls the masked answer into view; returns the answer's band across
 * the figure card.
 */
export async function openGameForKeys(walk: Walker): Promise<Rect> {
  await walk.click({ button: '▶ Spielen' });
  await walk.click({ button: 'Tiere' });
  await walk.click({ css: '.promptLabel' });
  await walk.scroll(10);
  const answer = await walk.place({ css: '.answer' });
  const stage = await walk.place({ css: '.stage' });
  return { x: stage.x, y: answer.y, width: stage.width, height: answer.height };
}
