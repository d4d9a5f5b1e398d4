// Several children on one computer: "👤 Wer spielt?", each player's own "Wiederholen" and
// Lernstand, the shared highscores, and removing a player only after a question.
// Every draw returns 0, so a category's first entry is asked: "das Buch" → "book" for "Alle",
// "die Katze" → "cat" for "Tiere".
import { readFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSuite, fixRandom, screenshot, waitForShownRound } from './harness';

const suite = browserSuite();

const GAME = '.stack-entry[data-route="game"]';
const PLAYERS = '.stack-entry[data-route="players"]';
const PROGRESS = '.stack-entry[data-route="progress"]';
const START = new Date('2026-05-04T13:00:00Z');

/** A profile from before players existed: Mia's name and choices, a highscore of hers. */
async function openHome(): Promise<Page> {
  const context = await suite.browser.newContext({ viewport: { width: 900, height: 600 }, timezoneId: 'Europe/Berlin', acceptDownloads: true });
  const page = await context.newPage();
  await page.clock.install({ time: START });
  await fixRandom(page, [0]);
  await page.goto(`${suite.server.url}/`);
  await page.evaluate(() => {
    localStorage.setItem('rw2_settings', '{"name":"Mia","direction":"DE→EN","category":"Alle","maxFails":6}');
    localStorage.setItem('rw2_highscores', '[{"name":"Mia","score":300,"date":"2026-05-01","direction":"DE→EN","category":"Tiere"}]');
  });
  await page.goto(`${suite.server.url}/`);
  return page;
}

const text = (page: Page, selector: string) => page.locator(selector).innerText();
const stored = (page: Page, key: string) => page.evaluate((k) => localStorage.getItem(k), key);
const playing = (page: Page) => text(page, '.home .player');
const prompt = (page: Page) => text(page, `${GAME} .prompt`);
const choice = (page: Page, label: string) => page.locator(`${GAME} .choice`, { hasText: label }).click();
const cells = (page: Page, selector: string) =>
  page.locator(selector).evaluateAll((els) => els.map((el) => [...el.children].map((cell) => (cell as HTMLElement).innerText)));

async function goHome(page: Page) {
  await page.goto(`${suite.server.url}/`);
  await page.getByRole('button', { name: '👤 Wer spielt?' }).waitFor();
}

async function openPlayers(page: Page) {
  await page.getByRole('button', { name: '👤 Wer spielt?' }).click();
  await page.locator(`${PLAYERS} .row`).first().waitFor();
}

/** Plays one round of `category` as shown first: lost by six wrong letters, or won by typing `letters`. */
async function playRound(page: Page, category: string, result: { lose: true } | { win: string }) {
  await page.getByRole('button', { name: '▶ Spielen' }).click();
  await waitForShownRound(page);
  if (category !== 'Alle') {
    await choice(page, category);
  }
  await expect.poll(() => page.locator(`${GAME} .choiceActive`, { hasText: category }).count()).toBe(1);
  for (const letter of 'lose' in result ? 'qjxpfv' : result.win) await page.keyboard.press(letter);
  await page.locator(`${GAME} .headline`).waitFor();
  await page.locator(`${GAME} .overlay .rune-button`, { hasText: 'Weiter (Enter)' }).click();
  await page.locator(`${GAME} .headline`).waitFor({ state: 'detached' });
  await page.locator(`${GAME} .rune-button`, { hasText: 'Spiel beenden' }).click();
  await page.locator('.highscore .row').first().waitFor();
}

describe('👤 Wer spielt?', () => {
  it('two players play apart: each has their own "Wiederholen" and Lernstand, the highscores hold both names', async () => {
    const page = await openHome();
    await expect.poll(() => playing(page)).toBe('Es spielt: Mia');
    await openPlayers(page);
    expect(await page.locator(`${PLAYERS} .row`).allInnerTexts()).toEqual([expect.stringContaining('✓ Mia spielt')]);

    // a name the list has already is refused where it was typed
    await page.getByLabel('Neuer Spieler').fill(' mia');
    await page.getByRole('button', { name: '➕ Hinzufügen' }).click();
    await expect.poll(() => text(page, `${PLAYERS} .problem`)).toBe('Diesen Namen hat schon ein anderer Spieler.');
    await page.getByLabel('Neuer Spieler').fill('Ben');
    await page.getByRole('button', { name: '➕ Hinzufügen' }).click();
    await page.getByRole('button', { name: '👤 Ben' }).waitFor();
    await screenshot(page, 'players-list');

    await goHome(page);
    await playRound(page, 'Alle', { lose: true }); // Mia misses "das Buch"

    await goHome(page);
    await openPlayers(page);
    await page.getByRole('button', { name: '👤 Ben' }).click();
    await expect.poll(() => playing(page)).toBe('Es spielt: Ben');
    await page.getByRole('button', { name: '▶ Spielen' }).click();
    await waitForShownRound(page);
    await choice(page, '📚 Wiederholen');
    await expect.poll(() => text(page, `${GAME} .reviewNotice`)).toMatch(/^Zum Wiederholen gibt es noch nichts/);
    await goHome(page);
    await playRound(page, 'Tiere', { win: 'cat' });
    expect(await page.locator('.highscore .row .name').allInnerTexts()).toEqual(['Mia', 'Ben', 'Mia']);

    // Ben's Lernstand, named, beside every player's totals
    await goHome(page);
    await page.getByRole('button', { name: '📈 Lernstand' }).click();
    await expect.poll(() => text(page, `${PROGRESS} .countsCard .title`)).toBe('Lernstand von Ben');
    expect(await cells(page, `${PROGRESS} [data-direction="DE→EN"] .row`)).toEqual([['Tiere', '1', '0', '0']]);
    expect(await cells(page, `${PROGRESS} .everyoneCard .row`)).toEqual([
      ['Mia', '1', '0', '1'],
      ['Ben', '1', '0', '0'],
    ]);
    await screenshot(page, 'players-progress');
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: '📤 Alle Spieler exportieren' }).click()]);
    expect(download.suggestedFilename()).toBe('Lernstand_alle_Spieler_2026-05-04.csv');
    const csv = readFileSync(await download.path(), 'utf8');
    expect(csv).toContain('\r\nMia;DE→EN;Gesamt;1;0;1\r\n');
    expect(csv).toContain('\r\nBen;DE→EN;Tiere;1;0;0\r\n');
    await page.locator('[role="dialog"] .rune-button', { hasText: 'OK' }).click();
    const [own] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: '📤 Lernstand exportieren' }).click()]);
    expect(own.suggestedFilename()).toBe('Lernstand_Ben_2026-05-04.csv');
    expect(readFileSync(await own.path(), 'utf8')).not.toContain('Mia');

    // back to Mia: her missed word waits for her
    await goHome(page);
    await openPlayers(page);
    await page.getByRole('button', { name: '👤 Mia' }).click();
    await expect.poll(() => playing(page)).toBe('Es spielt: Mia');
    await page.getByRole('button', { name: '▶ Spielen' }).click();
    await waitForShownRound(page);
    await choice(page, 'Tiere');
    await expect.poll(() => prompt(page)).toBe('die Katze');
    await choice(page, '📚 Wiederholen');
    await expect.poll(() => prompt(page)).toBe('das Buch');
    await page.context().close();
  });

  it('removes a player only after a question that names what is lost', async () => {
    const page = await openHome();
    await openPlayers(page);
    await page.getByLabel('Neuer Spieler').fill('Ben');
    await page.getByRole('button', { name: '➕ Hinzufügen' }).click();
    await page.getByRole('button', { name: '👤 Ben' }).waitFor();

    // renaming keeps the player; the field has the focus at once
    await page.locator(`${PLAYERS} .row`, { has: page.getByRole('button', { name: '👤 Ben' }) }).getByRole('button', { name: '✏️ Umbenennen' }).click();
    await page.keyboard.press('End');
    await page.keyboard.type('ny');
    await page.getByRole('button', { name: '💾 Speichern' }).click();
    await page.getByRole('button', { name: '👤 Benny' }).waitFor();
    expect(JSON.parse((await stored(page, 'rw2_player2'))!).settings).toBe('{"name":"Benny"}');
    const bensRow = page.locator(`${PLAYERS} .row`, { has: page.getByRole('button', { name: '👤 Benny' }) });

    await bensRow.getByRole('button', { name: '🗑️ Entfernen' }).click();
    await expect.poll(() => text(page, '[role="dialog"] .title')).toBe('„Benny“ entfernen?');
    expect(await text(page, '[role="dialog"] .text')).toBe(
      'Gelöscht werden der Name, die gewählte Richtung, Kategorie und Fehlerzahl und der noch leere Lernstand samt allem, ' +
        'was „📚 Wiederholen“ noch üben würde. Die Highscores und die eigenen Wortlisten bleiben.',
    );
    await page.locator('[role="dialog"] .rune-button', { hasText: 'Abbrechen' }).click();
    await page.locator('[role="dialog"]').waitFor({ state: 'detached' });
    expect(await stored(page, 'rw2_player2')).not.toBeNull();

    await bensRow.getByRole('button', { name: '🗑️ Entfernen' }).click();
    await page.locator('[role="dialog"] .rune-button', { hasText: '🗑️ Entfernen' }).click();
    await expect.poll(() => page.locator(`${PLAYERS} .row`).count()).toBe(1);
    expect(await stored(page, 'rw2_player2')).toBeNull();
    expect(await stored(page, 'rw2_highscores')).toContain('"Mia"');
    // the last player stays: there is nothing to remove them with
    expect(await page.getByRole('button', { name: '🗑️ Entfernen' }).count()).toBe(0);
    await page.context().close();
  });

  it('two windows keep each other\'s players, and a game running in one still counts for its player when the other chooses someone else', async () => {
    const first = await openHome();
    const second = await first.context().newPage();
    await second.goto(`${suite.server.url}/`);
    await expect.poll(() => playing(second)).toBe('Es spielt: Mia');

    // the first window starts Mia's game
    await first.getByRole('button', { name: '▶ Spielen' }).click();
    await waitForShownRound(first);
    expect(await prompt(first)).toBe('das Buch');

    // the second adds Ben and lets him play; then the first adds Ida
    await openPlayers(second);
    await second.getByLabel('Neuer Spieler').fill('Ben');
    await second.getByRole('button', { name: '➕ Hinzufügen' }).click();
    await second.getByRole('button', { name: '👤 Ben' }).click();
    await expect.poll(() => playing(second)).toBe('Es spielt: Ben');

    // Mia's game goes on in the first window and is filed under her name
    for (const letter of 'qjxpfv') await first.keyboard.press(letter);
    await first.locator(`${GAME} .headline`).waitFor();
    await first.locator(`${GAME} .overlay .rune-button`, { hasText: 'Weiter (Enter)' }).click();
    await first.locator(`${GAME} .rune-button`, { hasText: 'Spiel beenden' }).click();
    await first.locator('.highscore .row').first().waitFor();
    expect(await first.locator('.highscore .row .name').allInnerTexts()).toEqual(['Mia', 'Mia']);
    expect(await stored(first, 'rw2_progress')).toBeNull();
    expect(JSON.parse((await stored(first, 'rw2_player1'))!).progress).toContain('"das Buch"');

    // back home, the first window shows who plays now, adds a player of its own and chooses Mia
    await first.getByRole('button', { name: 'Go back' }).click();
    await first.locator(`${GAME}`).waitFor();
    await first.getByRole('button', { name: 'Go back' }).click();
    await expect.poll(() => playing(first)).toBe('Es spielt: Ben');
    await openPlayers(first);
    await first.getByLabel('Neuer Spieler').fill('Ida');
    await first.getByRole('button', { name: '➕ Hinzufügen' }).click();
    await first.getByRole('button', { name: '👤 Mia' }).click();
    // the second window's home screen follows without being touched
    await expect.poll(() => playing(second)).toBe('Es spielt: Mia');
    await second.getByRole('button', { name: '👤 Wer spielt?' }).click();
    await expect.poll(() => second.locator(`${PLAYERS} .row .choose`).allInnerTexts()).toEqual(['✓ Mia spielt', '👤 Ben', '👤 Ida']);
    await first.context().close();
  });
});
