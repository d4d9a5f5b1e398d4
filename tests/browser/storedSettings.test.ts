// Stored settings with values the selectors never produce: the game screen opens, plays and
// files complete highscore entries, and the stored record keeps the name and further members;
// a second page on the same storage saves a name that a choice on the first page keeps.
import { describe, expect, it } from 'vitest';
import { browserSuite, fixRandom, openPage, waitForShownRound } from './harness';

const suite = browserSuite();
const GAME = '.stack-entry[data-route="game"]';

describe('stored settings the game does not offer', () => {
  it.each([
    ['a maximum of a billion', '{"name":"Eva","maxFails":1000000000}', 'Eva'],
    ['a number as direction and a list as category', '{"direction":5,"category":["Tiere"],"theme":"dunkel"}', 'Unbekannt'],
    ['values of every wrong kind', '{"name":"Eva","direction":null,"category":{"x":1},"maxFails":-3}', 'Eva'],
  ])('%s: the defaults are used, rounds can be won, and the entry is complete', async (_, record, player) => {
    const page = await openPage(suite.browser, suite.server.url);
    await fixRandom(page, [0]);
    await page.evaluate((text) => localStorage.setItem('rw2_settings', text), record);
    await page.goto(`${suite.server.url}/game`);
    await waitForShownRound(page);

    expect(await page.locator(`${GAME} .choiceActive`).allInnerTexts()).toEqual(['DE→EN', 'Alle', '6']);
    expect(await page.locator(`${GAME} .prompt`).innerText()).toBe('das Buch');
    expect(await page.locator(`${GAME} .scoreLine`).innerText()).toBe('Score: 0 · Fehler: 0/6 (Hint kostet 1 Leben)');
    expect(await page.locator(`${GAME} .rune`).count()).toBe(6);
    for (const letter of 'bok') await page.keyboard.press(letter);
    expect(await page.locator(`${GAME} .headline`).innerText()).toBe('GESCHAFFT!');
    // nothing is written until the player chooses
    expect(await page.evaluate(() => localStorage.getItem('rw2_settings'))).toBe(record);
    await page.keyboard.press('Enter');
    await page.locator(`${GAME} .overlay`).waitFor({ state: 'detached' });

    await page.getByRole('button', { name: '🏁 Spiel beenden (Highscore speichern)' }).click();
    await page.locator('.stack-entry[data-route="highscore"] .row').waitFor();
    const cells = await page.locator('.stack-entry[data-route="highscore"] .row').first().locator(':scope > *').allInnerTexts();
    expect(cells).toEqual(['1.', player, '100', expect.stringMatching(/^\d{4}-\d{2}-\d{2}$/), 'DE→EN', 'Alle']);
    await page.context().close();
  });

  it('a choice writes the whole record back with the name and further members unchanged', async () => {
    const page = await openPage(suite.browser, suite.server.url);
    await page.evaluate(() => localStorage.setItem('rw2_settings', '{"direction":5,"name":"Eva","maxFails":1000000000,"theme":"dunkel"}'));
    await page.goto(`${suite.server.url}/game`);
    await waitForShownRound(page);
    await page.locator(`${GAME} .choice`, { hasText: 'Tiere' }).click();
    await expect
      .poll(() => page.evaluate(() => localStorage.getItem('rw2_settings')))
      .toBe('{"name":"Eva","direction":"DE→EN","category":"Tiere","maxFails":6,"theme":"dunkel"}');
    await page.context().close();
  });

  it('a choice on one page keeps the name another page on the same storage saved after the game opened', async () => {
    const game = await openPage(suite.browser, suite.server.url);
    await game.evaluate(() => localStorage.setItem('rw2_settings', '{"name":"Alice","direction":"EN→DE"}'));
    await game.goto(`${suite.server.url}/game`);
    await waitForShownRound(game);

    const settings = await game.context().newPage();
    await settings.goto(`${suite.server.url}/settings`);
    await settings.waitForFunction(() => (document.querySelector('.settings .input') as HTMLInputElement | null)?.value === 'Alice');
    await settings.fill('.settings .input', 'Bob');
    await settings.getByRole('button', { name: '💾 Speichern' }).click();
    await settings.locator('[role="dialog"]').waitFor();

    await game.getByRole('button', { name: '4', exact: true }).click();
    await expect
      .poll(() => game.evaluate(() => localStorage.getItem('rw2_settings')))
      .toBe('{"name":"Bob","direction":"EN→DE","category":"Alle","maxFails":4}');
    await game.getByRole('button', { name: '🏁 Spiel beenden (Highscore speichern)' }).click();
    await game.locator('.stack-entry[data-route="highscore"] .row').waitFor();
    expect(await game.locator('.stack-entry[data-route="highscore"] .row .name').allInnerTexts()).toEqual(['Bob']);
    await game.context().close();
  });
});

