// A whole round in one view of the real window, at the window's own size and at a large one:
// every part a round needs lies in sight below the header without scrolling, the runes that
// count the lives are drawn (read from the X server's pixels), nothing moves by itself while the
// player types or clicks, and Enter at a finished round goes on whatever was clicked before.
// Clicks and keys are real X input (XTest), so nothing is scrolled into view for the test.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { encode } from 'fast-png';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { toUpper, WORDS } from '../../rules';
import { Desktop, type RunningGame } from './desktop';
import { waitFor } from '../support/processes';
import { framesDrawn, press, shownScreen, steerDrawsToFirst, textOf, texts, waitForRoute, waitForText } from './screens';
import type { WebDriverSession } from './webdriver';
import { centre, expectWholeRoundInView, partNamed, TOP, view, type Part, type View } from './roundInView';
import { clickAt, pressKeyIn, windowPixels, type Pixels } from './xwindow';

const TITLE = 'Rabenwort 2 – Nebelfjord';
const SIZES = [
  { width: 900, height: 600 },
  { width: 1366, height: 768 },
  { width: 1920, height: 1080 },
] as const;
/** where the screenshots for the documentation go, when asked for */
const SHOTS = process.env.RW2_SCREENSHOTS;

type Hue = 'green' | 'red';

/**
 * Pixels of a hue inside a box. A rune is a few thin strokes, mostly anti-aliased into the dark
 * card, so a pixel counts by its hue: green where green leads (the runes left), red where red
 * leads by far (the runes spent); the card's browns and the backdrop have neither.
 */
function pixelsOf(pixels: Pixels, box: Part['box'], hue: Hue): number {
  let count = 0;
  for (let y = Math.max(0, Math.floor(box[1])); y < Math.min(pixels.height, Math.ceil(box[3])); y++) {
    for (let x = Math.max(0, Math.floor(box[0])); x < Math.min(pixels.width, Math.ceil(box[2])); x++) {
      const at = (y * pixels.width + x) * 3;
      const [r, g, b] = [pixels.rgb[at]!, pixels.rgb[at + 1]!, pixels.rgb[at + 2]!];
      if (hue === 'green' ? g - r >= 20 && g - b >= 15 : r - g >= 50 && r - b >= 50) count++;
    }
  }
  return count;
}

interface Round {
  fails: number;
  max: number;
}

async function roundShown(session: WebDriverSession): Promise<Round> {
  const line = await textOf(session, '.scoreLine');
  const match = /Fehler: (\d+)\/(\d+)/.exec(line);
  if (!match) throw new Error(`no score line: ${line}`);
  return { fails: Number(match[1]), max: Number(match[2]) };
}

/** Letters that are not in the answer, in lower case, as the physical keys name them. */
function missesFor(answer: string): string[] {
  const used = new Set(toUpper(answer));
  return [...'QXJYVZWCPF'].filter((c) => !used.has(c)).map((c) => c.toLowerCase());
}

/** The answers of the built-in pairs with this German prompt. */
function answersFor(prompt: string): string[] {
  const answers = WORDS.filter((w) => w.de === prompt).map((w) => w.en);
  if (answers.length === 0) throw new Error(`no pair asks "${prompt}"`);
  return answers;
}

/** With every draw steered to index 0, the round's answer is that of the first entry of the pool. */
const FIRST_ANSWER = WORDS[0]!.en;

describe.each(SIZES)('a round in a window of $width × $height', (size) => {
  let desktop: Desktop;
  let game: RunningGame;
  let session: WebDriverSession;
  const display = () => desktop.display.name;
  const shotName = (what: string) => `game-${size.width}x${size.height}-${what}.png`;

  /** Starts a fresh round with the steered pair and waits until it is shown. */
  async function freshRound(): Promise<void> {
    await press(session, '🔁 Neue Runde');
    await waitForText(session, '.scoreLine', (t) => /Fehler: 0\//.test(t), 'a fresh round');
    await waitForText(session, '.answer', (t) => !/[A-Z]/.test(t), 'a hidden answer');
    // the press moved the focus; a player starting from here has clicked nothing
    await session.execute('document.activeElement?.blur();');
  }

  /** Types keys on the physical keyboard, one at a time, each taken before the next. */
  async function typeMisses(count: number, answers: string[] = [FIRST_ANSWER]): Promise<void> {
    // a key darkens in the frame after its letter
    await framesDrawn(session);
    const used = await session.execute<string[]>(`${TOP} return [...top.querySelectorAll('.keyUsed')].map((k) => k.getAttribute('aria-label').toLowerCase());`);
    for (const key of missesFor(answers.join(' ')).filter((k) => !used.includes(k)).slice(0, count)) {
      const before = await roundShown(session);
      pressKeyIn(display(), TITLE, key);
      await waitFor(`the miss "${key}"`, async () => ((await roundShown(session)).fails > before.fails ? true : undefined));
    }
  }

  async function saveShot(what: string): Promise<void> {
    if (!SHOTS) return;
    await framesDrawn(session, 3);
    const pixels = windowPixels(display(), TITLE);
    mkdirSync(SHOTS, { recursive: true });
    writeFileSync(join(SHOTS, shotName(what)), encode({ width: pixels.width, height: pixels.height, data: pixels.rgb, channels: 3 }));
  }

  beforeAll(async () => {
    desktop = await Desktop.open(undefined, { width: 1920, height: 1080 });
    game = await desktop.launch();
    session = game.session;
    await session.setWindowSize(size.width, size.height);
    await waitFor('the window at its size', async () => {
      const inner = await session.execute<number[]>('return [innerWidth, innerHeight];');
      return inner[0] === size.width && inner[1] === size.height ? true : undefined;
    });
    await steerDrawsToFirst(session);
    await press(session, '▶ Spielen');
    await waitForRoute(session, 'game');
    await waitForText(session, '.prompt', (t) => t === WORDS[0]!.de, 'the first prompt');
  });
  afterAll(async () => {
    await desktop?.close();
  });

  it('moves nothing when the notice of "Wiederholen" shows and goes', async () => {
    await freshRound();
    const boxes = (shown: View) => Object.fromEntries(shown.parts.filter((p) => !p.name.startsWith('rune')).map((p) => [p.name, p.box.map(Math.round)]));
    const before = await view(session);
    await press(session, '📚 Wiederholen');
    // nothing due yet: no round of this window has ended (a lost word would be due at once)
    await waitForText(session, '.reviewNotice', (t) => t.includes('Wiederholen'), 'the notice');
    await framesDrawn(session, 3);
    const withNotice = await view(session);
    await saveShot('notice');
    expect(boxes(withNotice)).toEqual(boxes(before));
    expect(withNotice.scroll).toEqual(before.scroll);
    const notice = await session.execute<number[]>(
      `${TOP} const n = top.querySelector('.reviewNotice'); const r = n.getBoundingClientRect();
      return [r.left, r.top, r.right, r.bottom, parseFloat(getComputedStyle(n).fontSize), n.scrollHeight - n.clientHeight];`,
    );
    const [, areaTop, areaRight, areaBottom] = withNotice.area;
    expect(notice[0]! >= 0 && notice[1]! >= areaTop && notice[2]! <= areaRight && notice[3]! <= areaBottom, `the notice at ${notice}`).toBe(true);
    // readable, and whole: nothing of it is cut off
    expect(notice.slice(4), 'font size and hidden overflow of the notice').toEqual([expect.toSatisfy((px: number) => px >= 12), 0]);
    await press(session, 'Alle');
    await waitFor('the notice gone', async () => ((await texts(session, '.reviewNotice')).length === 0 ? true : undefined));
    await framesDrawn(session, 3);
    expect(boxes(await view(session))).toEqual(boxes(before));
  });

  it('shows every part of the round below the header without scrolling, also for the longest answer', async () => {
    expectWholeRoundInView(await view(session), size);
    // runes half as large again as the figure's own 12 units; a high window lets figure and keys grow
    const [figure, key, runeFont, roundBottom] = await session.execute<number[]>(`${TOP}
      return [top.querySelector('.vikingFigure').offsetHeight, top.querySelector('.key').offsetHeight, parseFloat(getComputedStyle(top.querySelector('.rune')).fontSize),
        top.querySelector('.figureCard').getBoundingClientRect().bottom];`);
    expect(runeFont).toBeGreaterThanOrEqual(18);
    if (size.height >= 1000) expect([figure! >= 400, key! >= 48], `figure ${figure}, key ${key}`).toEqual([true, true]);
    // above the low windows the round reaches down to the window's bottom edge
    if (size.height >= 750) expect(size.height - roundBottom!, 'room under the figure card').toBeLessThan(48);
    await typeMisses(2);
    await saveShot('round');

    // the longest answer of the vocabulary wraps onto the most lines
    const longest = WORDS.reduce((a, b) => (b.de.length > a.de.length ? b : a));
    const pool = WORDS.filter((w) => w.cat === longest.cat);
    await press(session, 'EN→DE');
    await press(session, longest.cat);
    try {
      await session.execute(`Math.random = () => ${(pool.indexOf(longest) + 0.5) / pool.length};`);
      await press(session, '🔁 Neue Runde');
      await waitForText(session, '.prompt', (t) => t === longest.en, 'the longest answer');
      await saveShot('longest-answer');
      expectWholeRoundInView(await view(session), size);
    } finally {
      await press(session, 'DE→EN');
      await press(session, 'Alle');
      await steerDrawsToFirst(session);
    }
  });

  it('draws the rune row: green runes at the start, one red for each mistake', async () => {
    await freshRound();
    const { max } = await roundShown(session);
    for (const fails of [0, 1, 2]) {
      if (fails > 0) await typeMisses(1);
      await framesDrawn(session, 3);
      const shown = await view(session);
      const runes = shown.parts.filter((p) => p.name.startsWith('rune '));
      const pixels = windowPixels(display(), TITLE);
      const counted = runes.map((rune) => ({ green: pixelsOf(pixels, rune.box, 'green'), red: pixelsOf(pixels, rune.box, 'red') }));
      expect(counted).toHaveLength(max);
      // a rune's strokes may reach a pixel or two past its box into the next one's
      const inner = runes.map(({ box: [l, t, r, b] }) => ({ green: pixelsOf(pixels, [l + 2, t, r - 2, b], 'green'), red: pixelsOf(pixels, [l + 2, t, r - 2, b], 'red') }));
      counted.forEach(({ green, red }, i) => {
        const spent = i < fails;
        // the smallest rune, ᚲ, is a few pixels at this size
        expect(spent ? red : green, `rune ${i} drawn in its colour: ${JSON.stringify(counted)}`).toBeGreaterThanOrEqual(2);
        expect(spent ? inner[i]!.green : inner[i]!.red, `rune ${i} without the other colour`).toBe(0);
      });
      // beside the row, where no rune is drawn, the card has neither hue
      const [left, top, right, bottom] = partNamed(shown, 'runeRow').box;
      const firstRune = runes[0]!.box[0];
      const beside: Part['box'] = [left, top, firstRune - 4, bottom];
      expect([right > firstRune, pixelsOf(pixels, beside, 'green'), pixelsOf(pixels, beside, 'red')]).toEqual([true, 0, 0]);
    }

    // the end of the round stays in sight beside the result card: every rune red, none covered
    await typeMisses(max - 2);
    expect(await waitForText(session, '.overlay .headline', (t) => t === 'VERLOREN')).toBe('VERLOREN');
    await framesDrawn(session, 3);
    const atTheCard = await view(session);
    const pixels = windowPixels(display(), TITLE);
    await saveShot('lost');
    const covered = await session.execute<boolean[]>(`${TOP}
      const card = top.querySelector('.resultCard').getBoundingClientRect();
      return [...top.querySelectorAll('.rune, .vikingFigure')].map((el) => {
        const r = el.getBoundingClientRect();
        return r.right > card.left && r.left < card.right && r.bottom > card.top && r.top < card.bottom;
      });`);
    expect(covered.every((c) => !c), 'the card clear of the figure and its runes').toBe(true);
    const runes = atTheCard.parts.filter((p) => p.name.startsWith('rune '));
    const counted = runes.map((rune) => ({ red: pixelsOf(pixels, rune.box, 'red'), green: pixelsOf(pixels, rune.box, 'green') }));
    expect(counted.every(({ red, green }) => red >= 2 && green === 0), `every rune spent and seen: ${JSON.stringify(counted)}`).toBe(true);
    pressKeyIn(display(), TITLE, 'Return');
    await waitForText(session, '.scoreLine', (t) => /Fehler: 0\//.test(t), 'the next round');
  });

  for (const by of ['the physical keyboard', 'the on-screen keys'] as const) {
    it(`moves nothing from the first key to the end of a round played on ${by}`, async () => {
      await freshRound();
      const before = await view(session);
      const answerAt = partNamed(before, 'answer').box;
      const letters = [...new Set(toUpper(FIRST_ANSWER))].filter((c) => /[A-Z]/.test(c));
      // a miss first, then the letters of the answer, until the verdict
      for (const letter of [toUpper(missesFor(FIRST_ANSWER)[0]!), ...letters]) {
        const guessed = await session.execute<number>(`${TOP} return top.querySelectorAll('.keyUsed').length;`);
        if (by === 'the on-screen keys') clickAt(display(), TITLE, ...centre(partNamed(before, `key ${letter}`)));
        else pressKeyIn(display(), TITLE, letter.toLowerCase());
        await waitFor(`the letter ${letter}`, async () =>
          (await session.execute<number>(`${TOP} return top.querySelectorAll('.keyUsed').length;`)) > guessed ? true : undefined,
        );
        const now = await view(session);
        expect(now.scroll, `scroll after ${letter}`).toEqual(before.scroll);
        // the answer grows as letters show, but stays on its line
        expect([1, 3].map((i) => partNamed(now, 'answer').box[i]), `the answer after ${letter}`).toEqual([answerAt[1], answerAt[3]]);
      }
      expect(await waitForText(session, '.overlay .headline', (t) => t === 'GESCHAFFT!')).toBe('GESCHAFFT!');
      await saveShot('won');
      expect((await view(session)).scroll).toEqual(before.scroll);
      pressKeyIn(display(), TITLE, 'Return');
      await waitForText(session, '.scoreLine', (t) => /Fehler: 0\//.test(t), 'the next round');
      expect(await texts(session, '.overlay')).toEqual([]);
      expectWholeRoundInView(await view(session), size);
    });
  }

  // What the player did in the round: a click, which leaves the focus on a control, or Tabs at
  // the result card. Enter at the card goes on, a second Enter after it does nothing, and
  // neither costs a life, a setting or the round; Enter during the round does not press the
  // clicked control either.
  const clicks = [
    { what: 'a click on the hint', on: '🪄 Zeig mir einen Buchstaben (−1 Leben)' },
    { what: 'a click on the highlighted category', on: 'Alle' },
    { what: 'a click on the sound switch', on: 'soundSwitch' },
  ];
  const cases = [...clicks.map((click) => ({ ...click, tabs: 0 })), ...[1, 2, 3, 4, 5, 6].map((tabs) => ({ what: 'no click', on: null, tabs }))];
  it('goes on with Enter at a result card and does nothing else, after a click or Tabs there', async () => {
    const stored = () => session.execute<string | null>("return localStorage.getItem('rw2_settings');");
    const prompt = () => textOf(session, '.prompt');
    // each new round draws another pair, so a round started by a stray Enter shows
    await session.execute('let n = 0; Math.random = () => ((n++ % 10) + 0.5) / 10;');
    await press(session, '2');
    try {
      for (const { what, on, tabs } of cases) {
        const step = `${what}, ${tabs} Tabs`;
        await freshRound();
        if (on) {
          const shown = await view(session);
          const before = { prompt: await prompt(), ...(await roundShown(session)) };
          clickAt(display(), TITLE, ...centre(partNamed(shown, on)));
          await waitFor(`${step}: the click taken`, async () =>
            (await session.execute<boolean>("return document.activeElement?.tagName === 'BUTTON';")) ? true : undefined,
          );
          // the hint costs its life, the category brings a new pair, the switch changes the sound
          if (on === 'Alle') await waitForText(session, '.prompt', (t) => t !== before.prompt, 'the new pair');
          if (on.startsWith('🪄')) await waitForText(session, '.scoreLine', (t) => t.includes(`Fehler: ${before.fails + 1}/`), 'the hint');
          const afterClick = { prompt: await prompt(), ...(await roundShown(session)) };
          pressKeyIn(display(), TITLE, 'Return');
          await framesDrawn(session, 3);
          expect({ prompt: await prompt(), ...(await roundShown(session)) }, `${step}: Enter in the round`).toEqual(afterClick);
        }
        const settings = await stored();
        const sound = await textOf(session, '.soundSwitch');
        const { fails, max } = await roundShown(session);
        await typeMisses(max - fails, answersFor(await prompt()));
        expect(await waitForText(session, '.overlay .headline', (t) => t === 'VERLOREN')).toBe('VERLOREN');
        const onWayOn = async () => (await session.execute<string>('return document.activeElement?.textContent ?? "";')) === 'Weiter (Enter)';
        await waitFor('the focus on the way on', async () => ((await onWayOn()) ? true : undefined));
        for (let i = 0; i < tabs; i++) pressKeyIn(display(), TITLE, 'Tab');
        await framesDrawn(session, 2);
        expect(await onWayOn(), `${step}: the focus after the Tabs`).toBe(true);

        pressKeyIn(display(), TITLE, 'Return');
        await waitForText(session, '.scoreLine', (t) => /Fehler: 0\//.test(t), 'the next round');
        const next = await prompt();
        pressKeyIn(display(), TITLE, 'Return');
        await framesDrawn(session, 3);
        expect(await shownScreen(session), step).toMatchObject({ route: 'game' });
        expect(await texts(session, '.overlay'), step).toEqual([]);
        expect([await prompt(), (await roundShown(session)).fails], `${step}: the round after a second Enter`).toEqual([next, 0]);
        expect([await stored(), await textOf(session, '.soundSwitch')], `${step}: settings and sound`).toEqual([settings, sound]);
        // the focus rests where no Enter presses anything
        expect(await session.execute<string>('return document.activeElement?.className ?? "";'), step).toBe('focusRest');
      }
    } finally {
      await press(session, '6');
      await steerDrawsToFirst(session);
    }
  });

  // the longest pair an own list may hold, 50 characters a side, wide letters, few spaces
  const LONG_PAIR = { de: 'Wachtmeisterwohnungswegweiser und Wimmelwörterbuch', en: 'Washington Monument, Westminster, Wimbledon & more' };
  it('keeps a round of the longest pair an own list allows in sight, in both directions', async () => {
    await session.execute(
      "localStorage.setItem('rw2_wordlists', JSON.stringify([{ name: 'Lang', pairs: [[arguments[0], arguments[1]]] }]));",
      LONG_PAIR.de,
      LONG_PAIR.en,
    );
    // the lists are read when the game opens
    await press(session, 'Go back');
    await waitForRoute(session, 'index');
    await press(session, '▶ Spielen');
    await waitForRoute(session, 'game');
    await press(session, 'Lang');
    try {
      for (const [direction, prompt] of [['DE→EN', LONG_PAIR.de], ['EN→DE', LONG_PAIR.en]] as const) {
        await press(session, direction);
        await waitForText(session, '.prompt', (t) => t === prompt, `the long prompt ${direction}`);
        await framesDrawn(session, 3);
        await saveShot(`long-pair-${direction === 'DE→EN' ? 'de' : 'en'}`);
        expectWholeRoundInView(await view(session), size);
      }
    } finally {
      await press(session, 'DE→EN');
      await press(session, 'Alle');
    }
  });

  it('opens the game in its finished arrangement: the first frame with content is the settled one', async () => {
    await press(session, 'Go back');
    await waitForRoute(session, 'index');
    const play = await session.execute<number[]>(`${TOP} const r = [...top.querySelectorAll('button')].find((b) => b.textContent === '▶ Spielen').getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];`);
    clickAt(display(), TITLE, play[0]!, play[1]!);
    // frames as the X server holds them, from the click on: the game's header rule is there and
    // something besides the ground is drawn below it
    const ground = [0x0f, 0x0a, 0x06];
    const at = (p: Pixels, x: number, y: number) => [...p.rgb.subarray((y * p.width + x) * 3, (y * p.width + x) * 3 + 3)];
    const hasContent = (p: Pixels) => {
      // the rule under the header runs across the whole width (the home screen has no header)
      for (let x = 20; x < p.width; x += 40) if (at(p, x, 63).some((c) => c < 200)) return false;
      for (let y = 80; y < p.height; y += 4) for (let x = 0; x < p.width; x += 4) if (at(p, x, y).some((c, i) => Math.abs(c - ground[i]!) > 8)) return true;
      return false;
    };
    const first = await waitFor('the first frame with content', async () => {
      const frame = windowPixels(display(), TITLE);
      return hasContent(frame) ? frame : undefined;
    }, 20_000);
    await waitForText(session, '.prompt', (t) => t.length > 0, 'the prompt');
    await framesDrawn(session, 10);
    const settled = windowPixels(display(), TITLE);
    // the flames flicker by design: their row is left out
    const flames = await session.execute<number[]>(`${TOP} const r = top.querySelector('.flames').getBoundingClientRect(); return [r.left - 12, r.top - 12, r.right + 12, r.bottom + 12];`);
    // the figure card's scaled pictures are drawn at their best from the first frame: none is
    // refined afterwards (counted apart, to tell it from the rest of the screen)
    const card = await session.execute<number[]>(`${TOP} const r = top.querySelector('.figureCard').getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom];`);
    const inside = (box: number[], x: number, y: number) => x >= box[0]! && x <= box[2]! && y >= box[1]! && y <= box[3]!;
    let differing = 0;
    let refined = 0;
    const where = [Infinity, Infinity, 0, 0];
    for (let y = 0; y < settled.height; y++) {
      for (let x = 0; x < settled.width; x++) {
        if (inside(flames, x, y)) continue;
        if (at(first, x, y).every((c, i) => c === at(settled, x, y)[i])) continue;
        if (inside(card, x, y)) {
          refined++;
          continue;
        }
        differing++;
        [where[0], where[1], where[2], where[3]] = [Math.min(where[0]!, x), Math.min(where[1]!, y), Math.max(where[2]!, x), Math.max(where[3]!, y)];
      }
    }
    expect(refined, 'pixels of the figure card refined after the first frame').toBe(0);
    expect(differing, `pixels that changed after the first frame with content, within ${where}`).toBe(0);
  });
});
