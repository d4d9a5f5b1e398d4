// Real rounds on the game screen, played by keyboard and by the on-screen keys.
// Every draw returns 0, so the first entry of the pool is asked: "das Buch" → "book" for "Alle".
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { FLAME_STEP_MS, FLAMES, flameLooks as flameValues } from '../../ui/screens/game/flames/flameEasing';
import { browserSuite, fixRandom, framesDrawn, screenshot, waitForShownRound } from './harness';

const suite = browserSuite();

const GAME = '.stack-entry[data-route="game"]';

interface Opening {
  settings?: object;
  reducedMotion?: boolean;
  /** the page's time under the test's control (it runs on until paused) */
  clock?: boolean;
}

/** A fresh profile on the game screen, with every key press's default-action state recorded. */
async function openGame({ settings, reducedMotion = false, clock = false }: Opening = {}): Promise<Page> {
  const context = await suite.browser.newContext({
    viewport: { width: 900, height: 600 },
    reducedMotion: reducedMotion ? 'reduce' : 'no-preference',
  });
  const page = await context.newPage();
  if (clock) await page.clock.install({ time: 0 });
  await fixRandom(page, [0]);
  await page.addInitScript(() => {
    const w = window as unknown as { plays: object[]; keys: KeyboardEvent[]; audioElements: number };
    w.plays = [];
    w.keys = [];
    w.audioElements = 0;
    let players = 0;
    const RealAudio = window.Audio;
    window.Audio = function (src?: string) {
      w.audioElements++;
      return new RealAudio(src);
    } as unknown as typeof Audio;
    HTMLMediaElement.prototype.play = function () {
      this.dataset.player ??= String(++players);
      w.plays.push({ player: this.dataset.player, src: this.src, volume: this.volume, at: this.currentTime });
      return Promise.resolve();
    };
    // the events themselves: whether a default was prevented is read once every listener has run
    window.addEventListener('keydown', (e) => w.keys.push(e));
  });
  if (settings) {
    await page.goto(`${suite.server.url}/`);
    await page.evaluate((text) => localStorage.setItem('rw2_settings', text), JSON.stringify(settings));
  }
  await page.goto(`${suite.server.url}/game`);
  await waitForShownRound(page);
  return page;
}

const text = (page: Page, selector: string) => page.locator(`${GAME} ${selector}`).innerText();
const highlighted = (page: Page) => page.locator(`${GAME} .choiceActive`).allInnerTexts();
const key = (page: Page, letter: string) => page.locator(`${GAME} .key[aria-label="${letter}"]`);
/** The keys pressed since the last call, each with whether its default action was prevented. */
const lastKeys = (page: Page) =>
  page.evaluate(() => (window as unknown as { keys: KeyboardEvent[] }).keys.splice(0).map((e) => [e.key, e.defaultPrevented]));

async function typeLetters(page: Page, letters: string) {
  for (const letter of letters) await page.keyboard.press(letter);
}

describe('playing rounds', () => {
  it('wins by keyboard: +100, the overlay, and Enter starts the next round', async () => {
    const page = await openGame();
    expect(await text(page, '.prompt')).toBe('das Buch');
    expect(await text(page, '.answer')).toBe('_ _ _ _');
    expect(await text(page, '.scoreLine')).toBe('Score: 0 · Fehler: 0/6 (Hint kostet 1 Leben)');
    expect(await text(page, '.soundSwitch')).toBe('🔇 Sound aus');
    await page.click(`${GAME} .soundSwitch`);
    expect(await text(page, '.soundSwitch')).toBe('🔊 Sound an');
    // a player for each of the four cues, made once its file has arrived
    await page.waitForFunction(() => (window as unknown as { audioElements: number }).audioElements === 4);

    await typeLetters(page, 'bO');
    expect(await text(page, '.answer')).toBe('B O O _');
    await page.locator(`${GAME} .stage`).scrollIntoViewIfNeeded();
    await screenshot(page, 'game-playing');
    await page.keyboard.press('k');
    expect(await text(page, '.headline')).toBe('GESCHAFFT!');
    expect(await text(page, '.solution')).toBe('Das gesuchte Wort war: BOOK');
    expect(await text(page, '.scoreLine')).toMatch(/^Score: 100 · Fehler: 0\/6/);
    // the verdict is told once it is drawn
    await expect.poll(() => page.locator(`${GAME} [role="status"]`).innerText()).toContain('Geschafft!');
    await page.locator(`${GAME} .resultCard`).scrollIntoViewIfNeeded();
    await screenshot(page, 'game-won');

    // "correct" three times on one player and "win" on its own, from blobs, at volume 0.9, from the start
    type Play = { player: string; src: string; volume: number; at: number };
    const plays = await page.evaluate(() => (window as unknown as { plays: Play[] }).plays);
    expect(plays).toHaveLength(4);
    for (const play of plays) expect(play).toMatchObject({ src: expect.stringMatching(/^blob:/), volume: 0.9, at: 0 });
    expect(new Set(plays.slice(0, 3).map((p) => p.player)).size).toBe(1);
    expect(plays[3]!.player).not.toBe(plays[0]!.player);

    // after the outcome letters do nothing and keep their default; Enter is taken
    await page.keyboard.press('x');
    expect(await text(page, '.scoreLine')).toMatch(/Fehler: 0\/6/);
    const keysDimmed = () =>
      page
        .locator(`${GAME} .key`)
        .evaluateAll((keys) => keys.every((k) => getComputedStyle(k).opacity === '0.6' && k.getAttribute('aria-disabled') === 'true'));
    await expect.poll(keysDimmed).toBe(true);

    // the way on has taken the focus from the sound switch: Enter goes on and the sound stays on
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('Weiter (Enter)');
    await page.keyboard.press('Enter');
    expect(await text(page, '.soundSwitch')).toBe('🔊 Sound an');
    expect(await lastKeys(page)).toEqual([
      ['b', true],
      ['O', true],
      ['k', true],
      ['x', false],
      // the Enter at the finished round was the game's before anything else saw it
    ]);
    await expect.poll(() => page.locator(`${GAME} .overlay`).count()).toBe(0);
    expect(await text(page, '.answer')).toBe('_ _ _ _');
    expect(await text(page, '.scoreLine')).toMatch(/^Score: 100 · Fehler: 0\/6/);
    expect(await key(page, 'B').getAttribute('aria-disabled')).toBeNull();

    // while playing, with nothing focused, Enter, digits and hyphens do nothing and keep their default
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await typeLetters(page, '1-');
    await page.keyboard.press('Enter');
    expect(await lastKeys(page)).toEqual([
      ['1', false],
      ['-', false],
      ['Enter', false],
    ]);
    expect(await text(page, '.scoreLine')).toMatch(/Fehler: 0\/6/);
    await page.context().close();
  });

  it('loses by on-screen keys with the score floored at 0, and the axe falls', async () => {
    const page = await openGame();
    await typeLetters(page, 'bok');
    await page.keyboard.press('Enter');
    expect(await text(page, '.scoreLine')).toMatch(/^Score: 100 /);

    for (const letter of 'ACDEF') await key(page, letter).click();
    expect(await key(page, 'A').getAttribute('class')).toContain('keyUsed');
    expect(await key(page, 'A').getAttribute('aria-disabled')).toBe('true');
    // the runes follow a mistake's piece of the figure a frame later
    await expect.poll(() => page.locator(`${GAME} .rune`).evaluateAll((runes) => runes.map((r) => getComputedStyle(r).color))).toEqual([
      ...Array(5).fill('rgb(217, 83, 79)'),
      'rgb(143, 209, 158)',
    ]);
    await key(page, 'G').click();
    expect(await text(page, '.headline')).toBe('VERLOREN');
    expect(await text(page, '.solution')).toBe('Das gesuchte Wort war: BOOK');
    expect(await text(page, '.scoreLine')).toBe('Score: 0 · Fehler: 6/6 (Hint kostet 1 Leben)');

    const axePose = () =>
      page
        .locator(`${GAME} .axe`)
        .evaluateAll((pieces) => pieces.map((p) => `${getComputedStyle(p).translate} ${getComputedStyle(p).rotate}`));
    await expect.poll(axePose).toEqual(['0px 80px 65deg', '0px 80px 65deg']);
    await page.locator(`${GAME} .resultCard`).scrollIntoViewIfNeeded();
    await screenshot(page, 'game-lost');
    await page.locator(`${GAME} .vikingFigure`).evaluate((figure) => figure.scrollIntoView({ block: 'start' }));
    await screenshot(page, 'game-lost-figure');

    // the overlay takes the presses meant for the buttons and keys beneath it
    const covered = await page.locator(`${GAME} .actions .rune-button, ${GAME} .key`).evaluateAll((els) =>
      els.map((el) => {
        el.scrollIntoView({ block: 'center' });
        const r = el.getBoundingClientRect();
        const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
        return top?.closest('.overlay') !== null;
      }),
    );
    expect(covered).toHaveLength(33);
    expect(covered.every(Boolean)).toBe(true);

    await page.click(`${GAME} .overlay .rune-button`);
    await expect.poll(() => page.locator(`${GAME} .overlay`).count()).toBe(0);
    expect(await page.locator(`${GAME} .axe`).count()).toBe(0);
    expect(await text(page, '.scoreLine')).toBe('Score: 0 · Fehler: 0/6 (Hint kostet 1 Leben)');
    await page.context().close();
  });

  it('a hint uncovers a letter, darkens its key and costs one life', async () => {
    const page = await openGame();
    await page.click(`${GAME} .rune-button:has-text("Zeig mir einen Buchstaben")`);
    expect(await text(page, '.answer')).toBe('B _ _ _');
    await expect.poll(() => text(page, '.scoreLine')).toMatch(/Fehler: 1\/6/);
    // the key darkens in the frame after the letter
    const b = key(page, 'B');
    await expect.poll(() => b.evaluate((k) => getComputedStyle(k).backgroundColor)).toBe('rgb(59, 42, 30)');
    expect(await b.getAttribute('aria-disabled')).toBe('true');
    expect(await key(page, 'K').evaluate((k) => getComputedStyle(k).backgroundColor)).toBe('rgb(138, 90, 59)');
    await page.context().close();
  });
});

describe('settings on the game screen', () => {
  it('highlights the defaults on a first run and the stored settings otherwise', async () => {
    const first = await openGame();
    expect(await highlighted(first)).toEqual(['DE→EN', 'Alle', '6']);
    await first.context().close();

    const page = await openGame({ settings: { name: 'Ole', direction: 'EN→DE', category: 'Tiere', maxFails: 3 } });
    expect(await highlighted(page)).toEqual(['EN→DE', 'Tiere', '3']);
    expect(await text(page, '.prompt')).toBe('cat');
    expect(await text(page, '.scoreLine')).toMatch(/Fehler: 0\/3 /);
    expect(await page.locator(`${GAME} .rune`).count()).toBe(3);
    await page.context().close();
  });

  it('every category can be pressed inside the card at a narrow width', async () => {
    const page = await openGame();
    await page.setViewportSize({ width: 420, height: 600 });
    // the screen follows the window into one column
    await page.locator(`${GAME} .screen.game:not(.wide) .settingsCard`).waitFor();
    const card = await page.locator(`${GAME} .settingsCard`).boundingBox();
    const choices = await page.locator(`${GAME} .settingsCard .choice`).evaluateAll((els) =>
      els.map((el) => {
        const r = el.getBoundingClientRect();
        return { left: r.left, right: r.right };
      }),
    );
    for (const choice of choices) {
      expect(choice.left).toBeGreaterThanOrEqual(card!.x);
      expect(choice.right).toBeLessThanOrEqual(card!.x + card!.width);
    }
    await page.click(`${GAME} .choice:has-text("Wetter")`);
    expect(await highlighted(page)).toContain('Wetter');
    await page.context().close();
  });

  it('a selection while the overlay shows stores the record and starts a new round', async () => {
    const page = await openGame({ settings: { name: 'Ole' } });
    await typeLetters(page, 'bok');
    await page.click(`${GAME} .choice:has-text("EN→DE")`);
    await expect.poll(() => page.locator(`${GAME} .overlay`).count()).toBe(0);
    expect(await highlighted(page)).toEqual(['EN→DE', 'Alle', '6']);
    expect(await text(page, '.prompt')).toBe('book');
    expect(await text(page, '.scoreLine')).toMatch(/^Score: 100 · Fehler: 0\/6/);
    expect(await page.evaluate(() => localStorage.getItem('rw2_settings'))).toBe(
      '{"name":"Ole","direction":"EN→DE","category":"Alle","maxFails":6}',
    );

    // the highlighted value again: stored again, and a fresh round
    await page.keyboard.press('x');
    await expect.poll(() => text(page, '.scoreLine')).toMatch(/Fehler: 1\/6/);
    await page.click(`${GAME} .choice:has-text("Alle")`);
    expect(await text(page, '.scoreLine')).toMatch(/Fehler: 0\/6/);
    await page.context().close();
  });
});

describe('ending a game', () => {
  it('files the score, shows the highscores over the game, ignores typing there and comes back to the same game', async () => {
    const page = await openGame({ settings: { name: 'Ole' } });
    await typeLetters(page, 'bok');
    await page.keyboard.press('Enter');
    await typeLetters(page, 'bx');
    // the count follows the mistake a drawn frame later
    await framesDrawn(page);
    const before = { answer: await text(page, '.answer'), score: await text(page, '.scoreLine') };
    expect(before).toEqual({ answer: 'B _ _ _', score: 'Score: 100 · Fehler: 1/6 (Hint kostet 1 Leben)' });

    await page.click(`${GAME} .rune-button:has-text("Spiel beenden")`);
    const highscores = page.locator('.stack-entry[data-route="highscore"]');
    await highscores.locator('.row').first().waitFor();
    expect(await highscores.locator('.row .name').allInnerTexts()).toEqual(['Ole']);
    expect(await highscores.locator('.row .score').allInnerTexts()).toEqual(['100']);

    // the covered game hears nothing
    await typeLetters(page, 'okqwe');
    await page.keyboard.press('Enter');
    expect((await lastKeys(page)).slice(-6).every(([, prevented]) => !prevented)).toBe(true);

    await highscores.locator('.header-back').click();
    await page.locator(GAME).waitFor({ state: 'visible' });
    expect(await text(page, '.answer')).toBe(before.answer);
    expect(await text(page, '.scoreLine')).toBe(before.score);

    // the game goes on, and ending it again files a second entry
    await page.keyboard.press('o');
    expect(await text(page, '.answer')).toBe('B O O _');
    await page.click(`${GAME} .rune-button:has-text("Spiel beenden")`);
    await highscores.locator('.row').nth(1).waitFor();
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('rw2_highscores')!));
    expect(stored.map((e: { name: string; score: number }) => [e.name, e.score])).toEqual([
      ['Ole', 100],
      ['Ole', 100],
    ]);
    await page.context().close();
  });
});

describe('motion', () => {
  // the looks as drawn
  const flameLooks = (page: Page) =>
    page.locator(`${GAME} .flame`).evaluateAll((flames) => flames.map((f) => `${getComputedStyle(f).transform} ${getComputedStyle(f).opacity}`));

  const flameNumbers = (page: Page) =>
    page.locator(`${GAME} .flame`).evaluateAll((flames) =>
      flames.map((f) => ({ scale: new DOMMatrix(getComputedStyle(f).transform).a, opacity: Number(getComputedStyle(f).opacity) })),
    );

  // the looks repeat once every flame's cycle (1.4, 1.2 and 1.6 s) and the beat line up again
  const gcd = (a: number, b: number): number => (b === 0 ? a : gcd(b, a % b));
  const lcm = (a: number, b: number) => (a * b) / gcd(a, b);
  const BEATS_IN_ALL_CYCLES = FLAMES.reduce((beats, f) => lcm(beats, lcm(2 * f.legMs, FLAME_STEP_MS) / FLAME_STEP_MS), 1);

  /**
   * Watches `beats` beats on the paused clock and returns the beat, counted from the moment the
   * flames first showed, at which the watch began: the one whose eased looks match every look
   * seen, for all three flames. Throws unless exactly one beat fits.
   */
  async function beatOnScreen(page: Page, beats: number): Promise<number> {
    const seen: { scale: number; opacity: number }[][] = [];
    for (let j = 0; j < beats; j++) {
      seen.push(await flameNumbers(page));
      await page.clock.runFor(FLAME_STEP_MS);
    }
    const fits = (start: number) =>
      seen.every((looks, j) => {
        const wanted = flameValues((start + j) * FLAME_STEP_MS);
        return looks.every((look, i) => Math.abs(look.scale - wanted[i]!.scale) < 0.005 && Math.abs(look.opacity - wanted[i]!.opacity) < 0.005);
      });
    // a flame drawn at full opacity would repaint the whole play block each time it got there
    expect(Math.max(...seen.flat().map((look) => look.opacity)), 'highest opacity drawn').toBeLessThan(1);
    const starts = [...Array(BEATS_IN_ALL_CYCLES).keys()].filter(fits);
    expect(starts, 'beats whose looks match what was seen').toHaveLength(1);
    return starts[0]!;
  }

  it('the flames flicker from frame to frame', async () => {
    const page = await openGame();
    const first = await flameLooks(page);
    await expect.poll(() => flameLooks(page)).not.toEqual(first);
    await page.context().close();
  });

  it('each flame follows its two eased legs and jumps back to its start at each cycle, one look per beat for all three', async () => {
    const page = await openGame({ clock: true });
    await page.clock.pauseAt(60_000);
    // 24 beats span at least two cycles of every flame, with its leg ends and its jumps back
    await beatOnScreen(page, 24);
    // read every 10 ms through one beat, the looks change once at most
    const looks = new Set<string>();
    for (let t = 0; t < FLAME_STEP_MS; t += 10) {
      looks.add(JSON.stringify(await flameLooks(page)));
      await page.clock.runFor(10);
    }
    expect(looks.size).toBeLessThanOrEqual(2);
    await page.context().close();
  });

  it('the flames stop while the highscores screen covers the game and go on in step with the time since they first showed', async () => {
    const page = await openGame({ clock: true });
    await page.clock.pauseAt(60_000);
    const before = await beatOnScreen(page, 24);
    await page.click(`${GAME} .rune-button:has-text("Spiel beenden")`);
    await page.locator('.stack-entry[data-route="highscore"]').waitFor();
    await page.clock.runFor(3 * FLAME_STEP_MS);
    const covered = await flameLooks(page);
    await page.clock.runFor(10 * FLAME_STEP_MS);
    expect(await flameLooks(page)).toEqual(covered);
    await page.locator('.stack-entry[data-route="highscore"] .header-back').click();
    await page.clock.runFor(3 * FLAME_STEP_MS);
    await page.locator(`${GAME}:visible`).waitFor();
    // 24 beats watched, then 13 beats covered and 3 to come back
    expect(await beatOnScreen(page, 24)).toBe((before + 24 + 16) % BEATS_IN_ALL_CYCLES);
    await page.context().close();
  });

  it('reduced motion holds the flames still and puts the axe straight at its end pose', async () => {
    const page = await openGame({ reducedMotion: true });
    const first = await flameLooks(page);
    // flickering flames would have changed over this many frames
    await framesDrawn(page, 20);
    expect(await flameLooks(page)).toEqual(first);
    await typeLetters(page, 'acdefg');
    // the axe falls a drawn frame after the last mistake
    const pose = () =>
      page.locator(`${GAME} .axe`).evaluateAll((pieces) => pieces.map((p) => `${getComputedStyle(p).translate} ${getComputedStyle(p).rotate}`));
    await expect.poll(pose).toEqual(['0px 80px 65deg', '0px 80px 65deg']);
    await page.context().close();
  });
});
