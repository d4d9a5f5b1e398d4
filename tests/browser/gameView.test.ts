// The game screen in its 900 × 600 window: a whole round in sight without scrolling, nothing
// moving by itself, Enter going on at a finished round, and what assistive technology is told.
// Every draw returns 0, so the first entry of the pool is asked: "das Buch" → "book" for "Alle".
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSuite, fixRandom, framesDrawn } from './harness';

const suite = browserSuite();

const GAME = '.stack-entry[data-route="game"]';

/** A fresh profile on the game screen, opened by its path or from the home screen's button. */
async function openGame(from: 'path' | 'home' = 'path'): Promise<Page> {
  const context = await suite.browser.newContext({ viewport: { width: 900, height: 600 } });
  const page = await context.newPage();
  await fixRandom(page, [0]);
  if (from === 'home') {
    await page.goto(`${suite.server.url}/`);
    await page.getByRole('button', { name: '▶ Spielen' }).click();
  } else {
    await page.goto(`${suite.server.url}/game`);
  }
  // shown to the player: the screen keeps its content hidden (and out of the Tab order) until the round is ready
  await page.waitForFunction((game) => {
    const prompt = document.querySelector(`${game} .prompt`);
    return prompt?.textContent === 'das Buch' && getComputedStyle(prompt).visibility === 'visible';
  }, GAME);
  return page;
}

interface Placement {
  top: number;
  bottom: number;
  left: number;
  right: number;
  /** the window's part under the header bar */
  areaTop: number;
  areaBottom: number;
  areaRight: number;
  /** what is drawn at the element's centre belongs to it */
  onTop: boolean;
}

const placement = (page: Page, selector: string): Promise<Placement> =>
  page.locator(`${GAME} ${selector}`).evaluate((el) => {
    const r = el.getBoundingClientRect();
    const header = el.closest('.stack-entry')!.querySelector('.header')!.getBoundingClientRect();
    const centre = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return {
      top: r.top,
      bottom: r.bottom,
      left: r.left,
      right: r.right,
      areaTop: header.bottom,
      areaBottom: window.innerHeight,
      areaRight: window.innerWidth,
      onTop: centre !== null && el.contains(centre),
    };
  });

async function expectInView(page: Page, selector: string): Promise<void> {
  const p = await placement(page, selector);
  expect(p.top, `${selector} top`).toBeGreaterThanOrEqual(p.areaTop);
  expect(p.bottom, `${selector} bottom`).toBeLessThanOrEqual(p.areaBottom);
  expect(p.left, `${selector} left`).toBeGreaterThanOrEqual(0);
  expect(p.right, `${selector} right`).toBeLessThanOrEqual(p.areaRight);
  expect(p.onTop, `${selector} drawn on top`).toBe(true);
}

const key = (page: Page, letter: string) => page.locator(`${GAME} .key[aria-label="${letter}"]`);
const liveRegion = (page: Page) => page.locator(`${GAME} [role="status"]`).innerText();
/** The text of the focused control; empty when nothing has the focus. */
const focused = (page: Page) =>
  page.evaluate(() => (document.activeElement && document.activeElement !== document.body ? document.activeElement.textContent : ''));

/** Everything a round needs: prompt, flames, runes, answer, score line, every key, every action and choice. */
const ROUND_PARTS = ['.prompt', '.flames', '.runeRow', '.answer', '.scoreLine', '.key', '.actions .rune-button', '.choice', '.soundSwitch'];

async function expectWholeRoundInView(page: Page): Promise<void> {
  for (const part of ROUND_PARTS) {
    const count = await page.locator(`${GAME} ${part}`).count();
    expect(count, part).toBeGreaterThan(0);
    for (let i = 0; i < count; i++) await expectInView(page, `${part} >> nth=${i}`);
  }
}

/** How far the game screen is scrolled, how far it could be, and where the answer stands. */
const scrollState = (page: Page) =>
  page.locator(`${GAME} .screen`).evaluate((screen) => ({
    scrolled: screen.scrollTop,
    room: screen.scrollHeight - screen.clientHeight,
    answerTop: screen.querySelector('.answer')!.getBoundingClientRect().top,
  }));

describe('a whole round in the 900 × 600 window', () => {
  for (const from of ['path', 'home'] as const) {
    it(`is in view without scrolling when the first round starts (opened from the ${from})`, async () => {
      const page = await openGame(from);
      await expectWholeRoundInView(page);
      expect(await scrollState(page)).toMatchObject({ scrolled: 0, room: 0 });
      await page.context().close();
    });
  }

  it('stays where it is through typed and on-screen guesses, a selection and a new round', async () => {
    const page = await openGame();
    const still = await scrollState(page);
    await page.keyboard.press('x');
    await key(page, 'O').click();
    await page.getByRole('button', { name: 'Tiere' }).click();
    await page.locator(`${GAME} .prompt`).getByText('die Katze').waitFor();
    await page.click(`${GAME} .soundSwitch`);
    await page.keyboard.press('c');
    expect(await page.locator(`${GAME} .answer`).innerText()).toBe('C _ _');
    // the focused sound switch kept the focus through the typing
    expect(await focused(page)).toBe('🔊 Sound an');
    await page.click(`${GAME} .rune-button:has-text("Neue Runde")`);
    await expect.poll(() => page.locator(`${GAME} .answer`).innerText()).toBe('_ _ _');
    expect(await scrollState(page)).toEqual(still);
    await page.context().close();
  });

  it('keeps the single column in a window tall enough for it', async () => {
    const context = await suite.browser.newContext({ viewport: { width: 900, height: 1400 } });
    const page = await context.newPage();
    await fixRandom(page, [0]);
    await page.goto(`${suite.server.url}/game`);
    await page.locator(`${GAME} .prompt`).getByText('das Buch').waitFor();
    const order = await page.locator(`${GAME} .content`).evaluate((content) =>
      ['.settingsCard', '.promptCard', '.figureCard', '.keyboardCard'].map((css) => {
        const r = content.querySelector(css)!.getBoundingClientRect();
        return { css, left: r.left, width: r.width, top: r.top };
      }),
    );
    expect(order.map((o) => [o.left, o.width])).toEqual(order.map(() => [12, 876]));
    expect(order.map((o) => o.top)).toEqual([...order.map((o) => o.top)].sort((a, b) => a - b));
    // the actions stay in the figure card
    expect(await page.locator(`${GAME} .figureCard .actions .rune-button`).count()).toBe(3);
    await expectWholeRoundInView(page);
    await context.close();
  });

  it('can be scrolled to every part in a window below the smallest supported one', async () => {
    const context = await suite.browser.newContext({ viewport: { width: 800, height: 500 } });
    const page = await context.newPage();
    await fixRandom(page, [0]);
    await page.goto(`${suite.server.url}/game`);
    await page.locator(`${GAME} .prompt`).getByText('das Buch').waitFor();
    expect((await scrollState(page)).room).toBeGreaterThan(0);
    await page.locator(`${GAME} .screen`).evaluate((el) => el.scrollTo(0, el.scrollHeight));
    await expectInView(page, '.keyRow:last-child');
    await context.close();
  });
});

describe('the result card', () => {
  const rounds = [
    { outcome: 'GESCHAFFT!', letters: 'bok' },
    { outcome: 'VERLOREN', letters: 'acdefg' },
  ];
  for (const { outcome, letters } of rounds) {
    for (const onScreen of [false, true]) {
      it(`lies whole in the window below the header with the focus on the way on: ${outcome}, ${onScreen ? 'on-screen keys' : 'typed'}`, async () => {
        const page = await openGame();
        const still = await scrollState(page);
        for (const letter of letters) {
          if (onScreen) await key(page, letter.toUpperCase()).click();
          else await page.keyboard.press(letter);
        }
        expect(await page.locator(`${GAME} .headline`).innerText()).toBe(outcome);
        await expectInView(page, '.resultCard');
        await expectInView(page, '.resultCard .rune-button');
        expect(await focused(page)).toBe('Weiter (Enter)');
        expect(await scrollState(page)).toEqual(still);
        // the selectors stay usable beside it
        await expectInView(page, '.choice >> nth=0');

        await page.keyboard.press('Enter');
        await expect.poll(() => page.locator(`${GAME} .overlay`).count()).toBe(0);
        expect(await scrollState(page)).toEqual(still);
        await page.context().close();
      });
    }
  }

  // what the player did in the round, with the pointer or the keyboard, and Tabs at the card:
  // neither a second Enter nor Enter after the Tabs costs a life, a setting or the round
  const cases = [
    { before: 'a click on the hint', act: (page: Page) => page.click(`${GAME} .rune-button:has-text("Zeig mir")`), tabs: 0 },
    { before: 'a click on the sound switch', act: (page: Page) => page.click(`${GAME} .soundSwitch`), tabs: 0 },
    { before: 'a click on a category', act: (page: Page) => page.getByRole('button', { name: 'Alle' }).click(), tabs: 0 },
    // chosen by keyboard: its Enter would leave the game, which the player may do during a round
    { before: 'a Tab onto the back control', act: (page: Page) => page.keyboard.press('Tab'), tabs: 0, keyboard: true },
    ...[1, 2, 3, 4, 5, 6].map((tabs) => ({ before: 'nothing', act: async () => undefined, tabs })),
  ];
  for (const { before, act, tabs, keyboard = false } of cases) {
    it(`goes on with Enter, and only that, after ${before} and ${tabs} Tabs at the card`, async () => {
      // opened from the home screen, so that the header has its back control
      const page = await openGame('home');
      await act(page);
      if (!keyboard) {
        // a control the pointer left the focus on is not pressed by Enter during the round
        // the count follows a mistake a drawn frame later
        await framesDrawn(page);
        const fails = await page.locator(`${GAME} .scoreLine`).innerText();
        await page.keyboard.press('Enter');
        expect(await page.locator(`${GAME} .scoreLine`).innerText()).toBe(fails);
      }
      const sound = await page.locator(`${GAME} .soundSwitch`).innerText();
      const stored = await page.evaluate(() => localStorage.getItem('rw2_settings'));

      for (const letter of 'xqjyvz') await page.keyboard.press(letter);
      await page.locator(`${GAME} .headline`).getByText('VERLOREN').waitFor();
      expect(await focused(page)).toBe('Weiter (Enter)');
      for (let i = 0; i < tabs; i++) await page.keyboard.press(i % 2 ? 'Shift+Tab' : 'Tab');
      // the Tabs keep the focus on the way on
      expect(await focused(page)).toBe('Weiter (Enter)');
      await page.keyboard.press('Enter');
      await expect.poll(() => page.locator(`${GAME} .overlay`).count()).toBe(0);
      await page.keyboard.press('Enter');
      await page.keyboard.press('Enter');

      expect(await page.locator('.stack-entry').evaluateAll((entries) => entries.at(-1)?.getAttribute('data-route'))).toBe('game');
      expect(await page.locator(`${GAME} .scoreLine`).innerText()).toMatch(/Fehler: 0\/6/);
      expect(await page.locator(`${GAME} .answer`).innerText()).toBe('_ _ _ _');
      expect(await page.locator(`${GAME} .soundSwitch`).innerText()).toBe(sound);
      expect(await page.evaluate(() => localStorage.getItem('rw2_settings'))).toBe(stored);
      // the focus rests on the new prompt, not on a control and not lost to the page
      expect(await page.evaluate(() => document.activeElement?.className)).toBe('focusRest');
      await page.context().close();
    });
  }

  it('goes on with Enter at a finished round also from a focused choice', async () => {
    const page = await openGame();
    for (const letter of 'xqjyvz') await page.keyboard.press(letter);
    await page.locator(`${GAME} .headline`).getByText('VERLOREN').waitFor();
    await page.getByRole('button', { name: 'Tiere' }).focus();
    await page.keyboard.press('Enter');
    await expect.poll(() => page.locator(`${GAME} .overlay`).count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Alle', pressed: true }).count()).toBe(1);
    expect(await page.locator(`${GAME} .prompt`).innerText()).toBe('das Buch');
    await page.context().close();
  });

  it('presses a control chosen by Tab during the round', async () => {
    const page = await openGame('home');
    // back control, the two directions, then the categories
    for (let i = 0; i < 4; i++) await page.keyboard.press('Tab');
    expect(await focused(page)).toBe('Alle');
    await page.keyboard.press('Tab');
    expect(await focused(page)).toBe('Alltag');
    await page.keyboard.press('Enter');
    await page.getByRole('button', { name: 'Alltag', pressed: true }).waitFor();
    await page.context().close();
  });

  it('reads the way on with the verdict and the word', async () => {
    const page = await openGame();
    for (const letter of 'bok') await page.keyboard.press(letter);
    const described = await page.locator(`${GAME} .resultCard .rune-button`).evaluate((button) =>
      (button.getAttribute('aria-describedby') ?? '').split(' ').map((id) => document.getElementById(id)?.textContent),
    );
    expect(described).toEqual(['GESCHAFFT!', 'Das gesuchte Wort war: BOOK']);
    await page.context().close();
  });
});

describe('what assistive technology is told', () => {
  it('announces the prompt when a round starts, then the word and the mistakes', async () => {
    const page = await openGame();
    // the region takes its text after the frame that shows the change
    await expect.poll(() => liveRegion(page)).toBe('Übersetze: das Buch. Wort: Lücke Lücke Lücke Lücke. Fehler: 0 von 6.');
    await page.keyboard.press('x');
    await expect.poll(() => liveRegion(page)).toBe('Wort: Lücke Lücke Lücke Lücke. Fehler: 1 von 6.');
    await page.click(`${GAME} .rune-button:has-text("Neue Runde")`);
    await expect.poll(() => liveRegion(page)).toBe('Übersetze: das Buch. Wort: Lücke Lücke Lücke Lücke. Fehler: 0 von 6.');
    await page.context().close();
  });

  it('marks the chosen option of each selector row as pressed, with the look unchanged', async () => {
    const page = await openGame();
    const rows = () =>
      page.locator(`${GAME} .settingsCard [role="group"]`).evaluateAll((groups) =>
        groups.map((group) => ({
          // named by its label element
          group: document.getElementById(group.getAttribute('aria-labelledby') ?? '')?.textContent ?? null,
          pressed: [...group.querySelectorAll('.choice')].flatMap((choice) => {
            const look = getComputedStyle(choice);
            const state = choice.getAttribute('aria-pressed');
            const chosenLook = look.color === 'rgb(202, 162, 106)' && look.fontWeight === '900';
            const plainLook = look.color === 'rgb(255, 246, 220)' && look.fontWeight === '600';
            if (state === 'true' && chosenLook) return [choice.textContent];
            if (state === 'false' && plainLook) return [];
            return [`${choice.textContent}: aria-pressed ${state}, ${look.color} ${look.fontWeight}`];
          }),
        })),
      );
    expect(await rows()).toEqual([
      { group: 'Modus', pressed: ['DE→EN'] },
      { group: 'Kategorie', pressed: ['Alle'] },
      { group: 'Max Fails', pressed: ['6'] },
    ]);

    await page.getByRole('group', { name: 'Kategorie' }).getByRole('button', { name: 'Tiere', pressed: false }).click();
    await page.getByRole('group', { name: 'Max Fails' }).getByRole('button', { name: '3', exact: true }).click();
    await page.getByRole('button', { name: 'EN→DE' }).click();
    await expect
      .poll(rows)
      .toEqual([
        { group: 'Modus', pressed: ['EN→DE'] },
        { group: 'Kategorie', pressed: ['Tiere'] },
        { group: 'Max Fails', pressed: ['3'] },
      ]);
    expect(await page.getByRole('button', { name: 'Tiere', pressed: true }).count()).toBe(1);
    await page.context().close();
  });

  it('offers the sound switch as a button of its own, pressed while the sound is on', async () => {
    const page = await openGame();
    expect(await page.getByRole('group', { name: 'Max Fails' }).getByRole('button', { name: /Sound/ }).count()).toBe(0);
    await page.getByRole('button', { name: '🔇 Sound aus', pressed: false }).click();
    await page.getByRole('button', { name: '🔊 Sound an', pressed: true }).waitFor();
    expect(await page.locator(`${GAME} .soundSwitch`).evaluate((el) => getComputedStyle(el).color)).toBe('rgb(202, 162, 106)');
    await page.context().close();
  });
});
