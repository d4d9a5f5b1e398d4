// What the game learns from every round: "📚 Wiederholen" on the game screen and the
// "📈 Lernstand" screen with its export, on the page's own clock and local storage.
// Every draw returns 0, so a category's first entry is asked: "das Buch" → "book" for "Alle",
// "die Katze" → "cat" for "Tiere", "wolkig" → "cloudy" for "Wetter".
import { readFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSuite, fixRandom, screenshot, waitForShownRound } from './harness';

const suite = browserSuite();

const GAME = '.stack-entry[data-route="game"]';
const PROGRESS = '.stack-entry[data-route="progress"]';
const START = new Date('2026-05-04T13:00:00Z'); // 15:00 in Berlin
const OTHER_RECORDS = {
  rw2_settings: '{"name":"Ada","direction":"DE→EN","category":"Alle","maxFails":6}',
  rw2_highscores: '[{"name":"Ada","score":300,"date":"2026-05-01","direction":"DE→EN","category":"Tiere"}]',
};

/** A fresh profile holding `records`, the page's clock at START, on `path`. */
async function openOn(path: string, records: Record<string, string> = {}): Promise<Page> {
  const context = await suite.browser.newContext({ viewport: { width: 900, height: 600 }, timezoneId: 'Europe/Berlin', acceptDownloads: true });
  const page = await context.newPage();
  await page.clock.install({ time: START });
  await fixRandom(page, [0]);
  await page.goto(`${suite.server.url}/`);
  await page.evaluate((values) => {
    for (const [key, text] of Object.entries(values)) localStorage.setItem(key, text);
  }, records);
  await page.goto(`${suite.server.url}${path}`);
  return page;
}

async function openGame(records: Record<string, string> = {}): Promise<Page> {
  const page = await openOn('/game', records);
  await waitForShownRound(page);
  return page;
}

const text = (page: Page, selector: string) => page.locator(selector).innerText();
const prompt = (page: Page) => text(page, `${GAME} .prompt`);
const highlighted = (page: Page) => page.locator(`${GAME} .choiceActive`).allInnerTexts();
const choose = (page: Page, label: string) => page.locator(`${GAME} .choice`, { hasText: label }).click();
const stored = (page: Page, key: string) => page.evaluate((k) => localStorage.getItem(k), key);

/** The notice's font size and whether any of it is cut off in the place it is given. */
const noticeFit = (page: Page) =>
  page.locator(`${GAME} .reviewNotice`).evaluate((el) => ({
    size: parseFloat(getComputedStyle(el).fontSize),
    cut: el.scrollHeight > el.clientHeight + 0.5 || el.scrollWidth > el.clientWidth + 0.5,
  }));

async function typeLetters(page: Page, letters: string) {
  for (const letter of letters) await page.keyboard.press(letter);
}

/** Plays the shown round to its end: `lose` types six letters none of the answers hold. */
async function finishRound(page: Page, how: 'win' | 'lose', answerLetters = '') {
  await typeLetters(page, how === 'lose' ? 'qjxpfv' : answerLetters);
  await page.locator(`${GAME} .headline`).waitFor();
}

async function next(page: Page) {
  await page.locator(`${GAME} .overlay .rune-button`, { hasText: 'Weiter (Enter)' }).click();
  await page.locator(`${GAME} .headline`).waitFor({ state: 'detached' });
}

describe('📚 Wiederholen', () => {
  it('offers the words lost as soon as their rounds end, the longest due first, and files the game under "Wiederholen"', async () => {
    const page = await openGame();
    expect(await prompt(page)).toBe('das Buch');
    await finishRound(page, 'lose');
    await choose(page, 'Wetter');
    await expect.poll(() => prompt(page)).toBe('wolkig');
    await finishRound(page, 'lose');
    await choose(page, 'Tiere');
    await expect.poll(() => prompt(page)).toBe('die Katze');

    // right after the rounds, no waiting
    await choose(page, '📚 Wiederholen');
    await expect.poll(() => prompt(page)).toBe('das Buch');
    expect(await highlighted(page)).toEqual(['DE→EN', '📚 Wiederholen', '6']);
    await finishRound(page, 'win', 'bok');
    await screenshot(page, 'progress-review-won');
    await next(page);
    expect(await prompt(page)).toBe('wolkig');

    await page.locator(`${GAME} .rune-button`, { hasText: 'Spiel beenden' }).click();
    await page.locator('.highscore .row').first().waitFor();
    expect(await page.locator('.highscore .row .category').allInnerTexts()).toEqual(['Wiederholen']);
    await page.context().close();
  });

  it('says what is due in the direction played, brings a won word back after days, and never blocks the round', async () => {
    const page = await openGame();
    await choose(page, '📚 Wiederholen');
    await expect
      .poll(() => text(page, `${GAME} .reviewNotice`))
      .toBe('Zum Wiederholen gibt es noch nichts: Wörter kommen hierher, sobald du sie in einer Kategorie gespielt hast. Wähl bis dahin eine andere Kategorie.');
    expect(await highlighted(page)).toEqual(['DE→EN', 'Alle', '6']);
    await finishRound(page, 'lose');

    // lost in DE→EN: the other direction has nothing yet, and says where the word is
    await next(page);
    await choose(page, 'EN→DE');
    await expect.poll(() => prompt(page)).toBe('book');
    await choose(page, '📚 Wiederholen');
    await expect
      .poll(() => text(page, `${GAME} .reviewNotice`))
      .toBe(
        'In Richtung EN→DE gibt es noch nichts zum Wiederholen: Wörter kommen hierher, sobald du sie in dieser Richtung gespielt hast. ' +
          'Wähl bis dahin eine andere Kategorie. In Richtung DE→EN ist 1 Wort fällig.',
      );
    // the longest notice is read whole at 900 × 600
    expect(await noticeFit(page)).toEqual({ size: expect.toSatisfy((px: number) => px >= 12), cut: false });
    await typeLetters(page, 'd');
    expect(await text(page, `${GAME} .answer`)).toMatch(/^D _ _ /);

    await choose(page, 'DE→EN');
    await expect.poll(() => prompt(page)).toBe('das Buch');
    await choose(page, '📚 Wiederholen');
    await expect.poll(() => highlighted(page)).toEqual(['DE→EN', '📚 Wiederholen', '6']);
    await finishRound(page, 'win', 'bok');
    await next(page);
    await expect
      .poll(() => text(page, `${GAME} .reviewNotice`))
      .toMatch(/^Gerade ist in Richtung DE→EN kein Wort zum Wiederholen fällig\. Das nächste ist am 08\.05\.2026 um 15:0\d Uhr dran\. Bis dahin spielst du „Alle“\.$/);
    expect(await noticeFit(page)).toEqual({ size: expect.toSatisfy((px: number) => px >= 12), cut: false });
    expect(await highlighted(page)).toEqual(['DE→EN', 'Alle', '6']);

    // a minute past the due time: the record keeps whole seconds, so the stored due time may lie
    // up to half a second after the review plus four days
    await page.clock.fastForward(4 * 24 * 3_600_000 + 60_000);
    await choose(page, '📚 Wiederholen');
    await expect.poll(() => highlighted(page)).toEqual(['DE→EN', '📚 Wiederholen', '6']);
    await expect.poll(() => prompt(page)).toBe('das Buch');
    await expect.poll(() => page.locator(`${GAME} .reviewNotice`).count()).toBe(0);
    await page.context().close();
  });

  it('after a restart, plays on in the category chosen before "Wiederholen" once nothing is due', async () => {
    const page = await openGame();
    await choose(page, 'Tiere');
    await expect.poll(() => prompt(page)).toBe('die Katze');
    await finishRound(page, 'lose');
    await choose(page, '📚 Wiederholen');
    await expect.poll(() => highlighted(page)).toEqual(['DE→EN', '📚 Wiederholen', '6']);

    await page.goto(`${suite.server.url}/game`);
    await expect.poll(() => prompt(page)).toBe('die Katze');
    expect(await highlighted(page)).toEqual(['DE→EN', '📚 Wiederholen', '6']);
    await finishRound(page, 'win', 'cat');
    await next(page);
    expect(await highlighted(page)).toEqual(['DE→EN', 'Tiere', '6']);
    expect(await text(page, `${GAME} .reviewNotice`)).toContain('Bis dahin spielst du „Tiere“.');
    await page.context().close();
  });
});

describe('📈 Lernstand', () => {
  // a profile without a name: its one player is named as the list shows them
  const CSV =
    '\uFEFFDatum\r\n2026-05-04\r\n\r\n' +
    'Spieler;Richtung;Kategorie;Paare gesehen;Paare gelernt;Paare jetzt fällig\r\n' +
    'Spieler ohne Namen;DE→EN;Gesamt;3;0;1\r\n' +
    'Spieler ohne Namen;DE→EN;Schule;1;0;0\r\n' +
    'Spieler ohne Namen;DE→EN;Tiere;1;0;0\r\n' +
    'Spieler ohne Namen;DE→EN;Wetter;1;0;1\r\n' +
    'Spieler ohne Namen;EN→DE;Gesamt;1;0;1\r\n' +
    'Spieler ohne Namen;EN→DE;Wetter;1;0;1\r\n' +
    '\r\n' +
    'Spieler;Deutsch;Englisch;Kategorie;Verpasst\r\n' +
    'Spieler ohne Namen;wolkig;cloudy;Wetter;2\r\n' +
    'Spieler ohne Namen;das Buch;book;Schule;1\r\n';

  const cells = (page: Page, selector: string) =>
    page.locator(selector).evaluateAll((els) => els.map((el) => [...el.children].map((cell) => (cell as HTMLElement).innerText)));

  it('counts a scripted series of rounds in each direction apart, exports them as CSV and resets after a question', async () => {
    const page = await openGame();
    await finishRound(page, 'lose'); // book: missed
    await next(page);
    await finishRound(page, 'win', 'bok'); // book again, without a mistake
    await choose(page, 'Tiere');
    await expect.poll(() => prompt(page)).toBe('die Katze');
    await finishRound(page, 'win', 'cat');
    await choose(page, 'Wetter');
    await expect.poll(() => prompt(page)).toBe('wolkig');
    await finishRound(page, 'lose'); // cloudy: missed, due at once
    await choose(page, 'EN→DE');
    await expect.poll(() => prompt(page)).toBe('cloudy');
    await finishRound(page, 'lose'); // and missed the other way
    await expect.poll(() => stored(page, 'rw2_progress').then((t) => JSON.parse(t ?? '{}').pairs?.length)).toBe(4);

    await page.goto(`${suite.server.url}/`);
    await page.getByRole('button', { name: '📈 Lernstand' }).click();
    await page.locator(`${PROGRESS} .total`).first().waitFor();
    expect(await page.locator(`${PROGRESS} .direction`).allInnerTexts()).toEqual(['Richtung DE→EN', 'Richtung EN→DE']);
    expect(await page.locator(`${PROGRESS} .total`).allInnerTexts()).toEqual([
      '3 Paare gesehen · 0 gelernt · 1 jetzt fällig',
      '1 Paar gesehen · 0 gelernt · 1 jetzt fällig',
    ]);
    expect(await cells(page, `${PROGRESS} [data-direction="DE→EN"] .row`)).toEqual([
      ['Schule', '1', '0', '0'],
      ['Tiere', '1', '0', '0'],
      ['Wetter', '1', '0', '1'],
    ]);
    expect(await cells(page, `${PROGRESS} [data-direction="EN→DE"] .row`)).toEqual([['Wetter', '1', '0', '1']]);
    expect(await cells(page, `${PROGRESS} .missedCard .row`)).toEqual([
      ['wolkig – cloudy', 'Wetter', '2×'],
      ['das Buch – book', 'Schule', '1×'],
    ]);
    await screenshot(page, 'progress-screen');

    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: '📤 Lernstand exportieren' }).click()]);
    expect(download.suggestedFilename()).toBe('Lernstand_Spieler ohne Namen_2026-05-04.csv');
    const bytes = readFileSync(await download.path());
    expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect(bytes.toString('utf8')).toBe(CSV);
    // the page cannot see the save dialog's answer, and says so
    await expect.poll(() => text(page, '[role="dialog"] .title')).toBe('Lernstand exportiert');
    expect(await text(page, '[role="dialog"]')).toContain('hast du abgebrochen, wurde nichts gespeichert');
    await page.locator('[role="dialog"] .rune-button', { hasText: 'OK' }).click();
    await page.locator('[role="dialog"]').waitFor({ state: 'detached' });

    await page.getByRole('button', { name: '🗑️ Lernstand zurücksetzen' }).click();
    await page.locator('[role="dialog"]').waitFor();
    expect(await text(page, '[role="dialog"] .title')).toBe('Lernstand zurücksetzen?');
    await page.locator('[role="dialog"] .rune-button', { hasText: 'Abbrechen' }).click();
    await page.locator('[role="dialog"]').waitFor({ state: 'detached' });
    expect(await stored(page, 'rw2_progress')).not.toBeNull();

    await page.getByRole('button', { name: '🗑️ Lernstand zurücksetzen' }).click();
    await page.locator('[role="dialog"] .rune-button', { hasText: '🗑️ Zurücksetzen' }).click();
    await expect.poll(() => text(page, '[role="dialog"] .title')).toBe('Zurückgesetzt');
    expect(await stored(page, 'rw2_progress')).toBeNull();
    expect(await text(page, `${PROGRESS} .empty`)).toBe('Noch keine Runde gespielt. Was du spielst, erscheint hier.');
    await page.context().close();
  });

  it.each([
    ['no JSON', '{"version":1,"pairs":[["Tiere"'],
    ['a foreign value', '{"version":7,"pairs":"alles gelernt"}'],
  ])('counts %s as no progress without blanking a screen or touching another record', async (_, value) => {
    const page = await openOn('/progress', { ...OTHER_RECORDS, rw2_progress: value });
    await page.locator(`${PROGRESS} .empty`).waitFor();
    await page.goto(`${suite.server.url}/game`);
    await waitForShownRound(page, 'das Buch');
    await choose(page, '📚 Wiederholen');
    await page.locator(`${GAME} .reviewNotice`).waitFor();
    await finishRound(page, 'lose');
    await expect.poll(() => stored(page, 'rw2_progress')).toMatch(/^\{"version":1,"pairs":\[\["Schule","das Buch","book",0,/);
    for (const [key, text] of Object.entries(OTHER_RECORDS)) expect(await stored(page, key)).toBe(text);
    await page.context().close();
  });
});
