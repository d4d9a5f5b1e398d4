// Walks through the game's screens with synthetic input, as a user would with pointer, wheel
// and keys. The Release build has no way in for a script, so each walk runs twice: first in the
// test build under WebDriver, where it also reads where each control lies, then in the Release
// build with the same input at the places read before.
import { sleep } from '../../tests/support/processes';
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
    : [...top.querySelectorAll('button, [role=button]')].find(
        (e) => e.textContent.trim() === place.button || e.getAttribute('aria-label') === place.button);
  if (!element) return null;
  const r = element.getBoundingClientRect();
  return { x: r.left, y: r.top, width: r.width, height: r.height };`;

/** What a walk learnt (places, wheel notches), in the order it learnt it. */
export type Findings = (Rect | number)[];

/** Where things lie: read from the page, or replayed from an earlier walk. */
export interface Places {
  /** true while reading from the page, false in a replay */
  readonly reading: boolean;
  find(place: Place): Promise<Rect>;
  /** where `place` lies now, without keeping it (only while reading) */
  look(place: Place): Promise<Rect>;
  /** `learn()` while reading, its earlier result in a replay */
  remember<T extends Rect | number>(learn: () => Promise<T>): Promise<T>;
}

/** Reads each place from the page and keeps it for a replay. */
export class ReadPlaces implements Places {
  readonly reading = true;
  readonly found: Findings = [];
  constructor(private readonly page: PageHandle) {}
  async find(place: Place): Promise<Rect> {
    return this.remember(() => this.look(place));
  }
  async look(place: Place): Promise<Rect> {
    const rect = await this.page.run<Rect | null>(FIND_PLACE, place);
    if (!rect) throw new Error(`not on the screen: ${JSON.stringify(place)}`);
    return rect;
  }
  async remember<T extends Rect | number>(learn: () => Promise<T>): Promise<T> {
    const value = await learn();
    this.found.push(value);
    return value;
  }
}

/** Hands out what an earlier walk learnt, in the same order. */
export class ReplayedPlaces implements Places {
  readonly reading = false;
  private next = 0;
  constructor(private readonly found: Findings) {}
  async find(place: Place): Promise<Rect> {
    return this.remember(() => this.look(place));
  }
  async look(place: Place): Promise<Rect> {
    throw new Error(`the replay asked for more than the walk learnt: ${JSON.stringify(place)}`);
  }
  async remember<T extends Rect | number>(learn: () => Promise<T>): Promise<T> {
    const value = this.found[this.next++];
    return value === undefined ? learn() : (value as T);
  }
}

// time for a pushed screen or a scroll to come to rest before the next step reads a place
const STEP_PAUSE_MS = 1_500;
const NOTCH_PAUSE_MS = 400;
const KEY_PAUSE_MS = 150;
const MAX_NOTCHES = 30;
// the header bar over every screen but the home screen (64 high), and a little more
const HEADER_HEIGHT = 70;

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

  /**
   * Scrolls `place` into full view below the header bar with the wheel, one notch at a time
   * while reading, all notches at once in a replay.
   */
  async reveal(place: Place): Promise<void> {
    const notches = await this.places.remember(async () => {
      let total = 0;
      for (;;) {
        const r = await this.places.look(place);
        if (r.y >= HEADER_HEIGHT && r.y + r.height <= this.size.height) return total;
        if (Math.abs(total) >= MAX_NOTCHES) throw new Error(`cannot scroll ${JSON.stringify(place)} into view`);
        const step = r.y < HEADER_HEIGHT ? -1 : 1;
        await this.xwin.scroll(this.window, this.size.width / 2, this.size.height / 2, step);
        await sleep(NOTCH_PAUSE_MS);
        total += step;
      }
    });
    if (!this.places.reading && notches !== 0) await this.scroll(notches);
    await sleep(STEP_PAUSE_MS);
  }

  /** Wheel notches over the middle of the window. */
  async scroll(notches: number): Promise<void> {
    await this.xwin.scroll(this.window, this.size.width / 2, this.size.height / 2, notches);
    await sleep(STEP_PAUSE_MS);
  }

  /** Key presses to the window, one after the other (X keysym names). */
  async keys(keysyms: string[]): Promise<void> {
    for (const keysym of keysyms) {
      await this.xwin.key(this.window, keysym);
      await sleep(KEY_PAUSE_MS);
    }
    await sleep(STEP_PAUSE_MS);
  }

  async minimise(down: boolean): Promise<void> {
    await this.xwin.minimise(this.window, down);
    await sleep(STEP_PAUSE_MS);
  }
}

const BACK: Place = { button: 'Go back' };
const END_GAME: Place = { button: '🏁 Spiel beenden (Highscore speichern)' };
const LICENSE: Place = { button: '📜 Lizenz' };
const PROGRESS: Place = { button: '📈 Lernstand' };
// every letter of the alphabet ends any round: won, or lost once the mistakes run out
const EVERY_LETTER = [...'etaoinsrhldcumfpgwybvkxjqz'];

/**
 * Every screen in turn, with `atRest(name)` called while it shows; the game screen also
 * minimised and covered by the highscores screen.
 */
export async function visitScreens(walk: Walker, atRest: (screen: string) => Promise<void>): Promise<void> {
  await atRest('home');
  await walk.click({ button: '▶ Spielen' });
  await atRest('game');
  // the next 10 s too: what opening the screen costs once is over by then
  await atRest('game again');
  await walk.minimise(true);
  await atRest('game, window minimised');
  await walk.minimise(false);
  // the keys go to the game once no control holds the focus
  await walk.click({ css: '.promptLabel' });
  await walk.keys(EVERY_LETTER);
  await atRest('game, result card');
  await walk.keys(['Return']);
  await walk.reveal(END_GAME);
  await walk.click(END_GAME);
  await atRest('highscores, over the game');
  await walk.click(BACK);
  await walk.click(BACK);
  await walk.click({ button: '⚙️ Einstellungen' });
  await atRest('settings');
  await walk.click(BACK);
  await walk.reveal(LICENSE);
  await walk.click(LICENSE);
  await atRest('license');
  await walk.click(BACK);
  await walk.reveal(PROGRESS);
  await walk.click(PROGRESS);
  await atRest('Lernstand');
}

/** Where a round shows a letter: the stage (figure, runes, answer, score line) and the answer's row across it. */
export interface RoundPlaces {
  stage: Rect;
  answerRow: Rect;
}

/**
 * Opens the game screen on animal words (short single-line answers), moves the keyboard focus
 * off the controls and scrolls the masked answer into view; returns where the round shows a
 * letter.
 */
export async function openGameForKeys(walk: Walker): Promise<RoundPlaces> {
  await walk.click({ button: '▶ Spielen' });
  await walk.click({ button: 'Tiere' });
  await walk.click({ css: '.promptLabel' });
  await walk.reveal({ css: '.answer' });
  const answer = await walk.place({ css: '.answer' });
  const stage = await walk.place({ css: '.stage' });
  return { stage, answerRow: { x: stage.x, y: answer.y, width: stage.width, height: answer.height } };
}
