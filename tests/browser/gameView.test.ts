// The game screen in its 900 × 600 window: the word being guessed and the verdict of a round
// stay in sight, and assistive technology hears the prompt and sees which options are chosen.
// Every draw returns 0, so the first entry of the pool is asked: "das Buch" → "book" for "Alle".
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSuite, fixRandom } from './harness';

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
  await page.waitForFunction((game) => document.querySelector(`${game} .prompt`)?.textContent === 'das Buch', GAME);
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

/** The player scrolls the game screen with the wheel, to its top or its bottom. */
async function scrollScreen(page: Page, to: 'top' | 'bottom'): Promise<void> {
  await page.locator(`${GAME} .screen`).evaluate((el, end) => el.scrollTo(0, end === 'top' ? 0 : el.scrollHeight), to);
}

const key = (page: Page, letter: string) => page.locator(`${GAME} .key[aria-label="${letter}"]`);
const answer = (page: Page) => page.locator(`${GAME} .answer`).innerText();
const liveRegion = (page: Page) => page.locator(`${GAME} [role="status"]`).innerText();

describe('the word being guessed', () => {
  for (const from of ['path', 'home'] as const) {
    it(`is in view when the first round starts (opened from the ${from})`, async () => {
      const page = await openGame(from);
      await expectInView(page, '.answer');
      await expectInView(page, '.prompt');
      await page.context().close();
    });
  }

  it('comes back into view after a guess, a selection and a new round, and takes no focus', async () => {
    const page = await openGame();

    // reaching down for the on-screen keys: the answer moves in, the whole keyboard stays
    await scrollScreen(page, 'bottom');
    await key(page, 'A').click();
    await expectInView(page, '.answer');
    await expectInView(page, '.keyRow:last-child');

    // typed with the view at the top
    await scrollScreen(page, 'top');
    await page.keyboard.press('o');
    expect(await answer(page)).toBe('_ O O _');
    await expectInView(page, '.answer');

    // a selection up in the settings starts a round with the answer in view
    await scrollScreen(page, 'top');
    await page.getByRole('button', { name: 'Tiere' }).click();
    await page.locator(`${GAME} .prompt`).getByText('die Katze').waitFor();
    await expectInView(page, '.answer');

    // the focused sound switch keeps the focus, so Enter still presses it
    await page.click(`${GAME} .soundSwitch`);
    await scrollScreen(page, 'top');
    await page.keyboard.press('c');
    expect(await answer(page)).toBe('C _ _');
    await expectInView(page, '.answer');
    expect(await page.evaluate(() => document.activeElement?.classList.contains('soundSwitch'))).toBe(true);
    await page.keyboard.press('Enter');
    expect(await page.locator(`${GAME} .soundSwitch`).innerText()).toBe('🔇 Sound aus');

    await scrollScreen(page, 'bottom');
    await page.click(`${GAME} .rune-button:has-text("Neue Runde")`);
    await expect.poll(() => answer(page)).toBe('_ _ _');
    await expectInView(page, '.answer');
    await page.context().close();
  });
});

describe('the result card', () => {
  const rounds = [
    { outcome: 'GESCHAFFT!', letters: 'bok' },
    { outcome: 'VERLOREN', letters: 'acdefg' },
  ];
  const views = ['not scrolled, typed', 'scrolled to the top, typed', 'scrolled to the bottom, on-screen keys'] as const;

  for (const { outcome, letters } of rounds) {
    for (const view of views) {
      it(`lies whole in the window below the header: ${outcome}, ${view}`, async () => {
        const page = await openGame();
        const last = letters.at(-1)!;
        const onScreen = view.includes('on-screen');
        for (const letter of letters.slice(0, -1)) {
          if (onScreen) await key(page, letter.toUpperCase()).click();
          else await page.keyboard.press(letter);
        }
        if (view.includes('top')) await scrollScreen(page, 'top');
        if (view.includes('bottom')) await scrollScreen(page, 'bottom');
        if (onScreen) await key(page, last.toUpperCase()).click();
        else await page.keyboard.press(last);

        expect(await page.locator(`${GAME} .headline`).innerText()).toBe(outcome);
        await expectInView(page, '.resultCard');
        await expectInView(page, '.resultCard .rune-button');

        // and the way on works as before
        if (onScreen) await page.click(`${GAME} .resultCard .rune-button`);
        else await page.keyboard.press('Enter');
        await expect.poll(() => page.locator(`${GAME} .overlay`).count()).toBe(0);
        await expectInView(page, '.answer');
        await page.context().close();
      });
    }
  }
});

describe('what assistive technology is told', () => {
  it('announces the prompt when a round starts, then the word and the mistakes', async () => {
    const page = await openGame();
    expect(await liveRegion(page)).toBe('Übersetze: das Buch. Wort: Lücke Lücke Lücke Lücke. Fehler: 0 von 6.');
    await page.keyboard.press('x');
    expect(await liveRegion(page)).toBe('Wort: Lücke Lücke Lücke Lücke. Fehler: 1 von 6.');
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
    // the sound switch says its state in its label and is no choice
    expect(await page.locator(`${GAME} .soundSwitch`).getAttribute('aria-pressed')).toBeNull();
    await page.context().close();
  });
});
