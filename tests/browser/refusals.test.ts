// A store that refuses to write, and a profile the desktop program cannot keep: the player is
// told, nothing is lost, and a later try succeeds.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSuite, fixRandom, waitForShownRound } from './harness';

const suite = browserSuite();

const GAME = '.stack-entry[data-route="game"]';
const dialog = (page: Page) => page.locator('[role="dialog"]');
const dialogTitle = (page: Page) => page.locator('[role="dialog"] .title').innerText();

/** A fresh page whose local storage throws on every write while `window.refuseWrites` is true. */
async function refusingPage(path: string): Promise<Page> {
  const context = await suite.browser.newContext({ viewport: { width: 900, height: 600 } });
  const page = await context.newPage();
  await fixRandom(page, [0]);
  await page.addInitScript(() => {
    const w = window as unknown as { refuseWrites: boolean };
    w.refuseWrites = true;
    for (const method of ['setItem', 'removeItem'] as const) {
      const original = Storage.prototype[method] as (...args: string[]) => void;
      Storage.prototype[method] = function (this: Storage, ...args: string[]) {
        if (w.refuseWrites) throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
        return original.apply(this, args);
      };
    }
  });
  await page.goto(suite.server.url + path);
  return page;
}

const allowWrites = (page: Page) => page.evaluate(() => ((window as unknown as { refuseWrites: boolean }).refuseWrites = false));

describe('a refused write', () => {
  it('ending a game says the score was not kept, leaves the game as it was, and a later try files it', async () => {
    const page = await refusingPage('/game');
    await waitForShownRound(page, 'das Buch');
    await page.keyboard.press('b');
    const before = await page.locator(`${GAME} .stage`).innerText();

    await page.getByRole('button', { name: '🏁 Spiel beenden (Highscore speichern)' }).click();
    await expect.poll(() => dialog(page).count()).toBe(1);
    expect(await dialogTitle(page)).toBe('Nicht gespeichert');
    expect(await dialog(page).innerText()).toContain('Dein Punktestand konnte nicht in die Highscores eingetragen werden.');
    // letters typed while the box is open do not reach the game
    await page.keyboard.press('o');
    await page.keyboard.press('Enter');
    await expect.poll(() => dialog(page).count()).toBe(0);
    expect(await page.locator(`${GAME} .stage`).innerText()).toBe(before);
    expect(await page.locator('.stack-entry:not([aria-hidden])').getAttribute('data-route')).toBe('game');

    await allowWrites(page);
    await page.getByRole('button', { name: '🏁 Spiel beenden (Highscore speichern)' }).click();
    await page.waitForSelector('.stack-entry[data-route="highscore"]:not([aria-hidden]) .row');
    expect(await page.locator('.highscore .row').count()).toBe(1);
    await page.context().close();
  });

  it('a finished round whose learning cannot be kept says so, and the game goes on with its score', async () => {
    const page = await refusingPage('/game');
    await waitForShownRound(page, 'das Buch');
    for (const letter of 'bok') await page.keyboard.press(letter);
    await expect.poll(() => dialog(page).count()).toBe(1);
    expect(await dialogTitle(page)).toBe('Nicht gespeichert');
    expect(await dialog(page).innerText()).toContain('konnte nicht im Lernstand gespeichert werden');
    await page.keyboard.press('Enter');
    await expect.poll(() => dialog(page).count()).toBe(0);
    expect(await page.locator(`${GAME} .headline`).innerText()).toBe('GESCHAFFT!');
    expect(await page.locator(`${GAME} .scoreLine`).innerText()).toMatch(/^Score: 100 /);
    expect(await page.evaluate(() => localStorage.getItem('rw2_progress'))).toBeNull();
    await page.context().close();
  });

  it('saving the name and clearing the list say they failed, and work once the store takes writes again', async () => {
    const page = await refusingPage('/settings');
    await page.fill('.settings .input', 'Astrid');
    await page.getByRole('button', { name: '💾 Speichern' }).click();
    await expect.poll(() => dialog(page).count()).toBe(1);
    expect(await dialogTitle(page)).toBe('Nicht gespeichert');
    await page.keyboard.press('Enter');
    await page.getByRole('button', { name: '🧨 Score zurücksetzen' }).click();
    await expect.poll(() => dialog(page).count()).toBe(1);
    expect(await dialogTitle(page)).toBe('Nicht zurückgesetzt');
    await page.keyboard.press('Escape');
    await expect.poll(() => dialog(page).count()).toBe(0);
    expect(await page.inputValue('.settings .input')).toBe('Astrid');

    await allowWrites(page);
    await page.getByRole('button', { name: '💾 Speichern' }).click();
    await expect.poll(() => dialog(page).count()).toBe(1);
    expect(await dialogTitle(page)).toBe('Gespeichert');
    expect(await page.evaluate(() => localStorage.getItem('rw2_settings'))).toBe('{"name":"Astrid"}');
    await page.context().close();
  });
});

describe('a stored name that fills the storage', () => {
  const QUOTA = 1_000_000;
  const NAME = 'Ragnar'.repeat(166_650);

  it('ending a game names the name as the cause, and saving it anew on the settings screen makes room', async () => {
    const context = await suite.browser.newContext({ viewport: { width: 900, height: 600 } });
    const page = await context.newPage();
    await fixRandom(page, [0]);
    // a storage that holds QUOTA characters of keys and values, as a full one refuses more
    await page.addInitScript((quota: number) => {
      const { setItem } = Storage.prototype;
      Storage.prototype.setItem = function (this: Storage, key: string, value: string) {
        let used = key.length + String(value).length;
        for (let i = 0; i < this.length; i++) {
          const other = this.key(i)!;
          if (other !== key) used += other.length + this.getItem(other)!.length;
        }
        if (used > quota) throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
        setItem.call(this, key, value);
      };
    }, QUOTA);
    await page.goto(suite.server.url);
    await page.evaluate((name) => localStorage.setItem('rw2_settings', JSON.stringify({ name })), NAME);
    await page.goto(`${suite.server.url}/game`);
    await waitForShownRound(page, 'das Buch');
    await page.getByRole('button', { name: '🏁 Spiel beenden (Highscore speichern)' }).click();
    await expect.poll(() => dialog(page).count()).toBe(1);
    expect(await dialogTitle(page)).toBe('Nicht gespeichert');
    const text = await dialog(page).innerText();
    expect(text).toContain('Der gespeicherte Spielername ist so lang, dass er den Speicher des Spiels füllt.');
    expect(text).toContain('Öffne die Einstellungen und speichere deinen Namen dort neu');
    expect(text).not.toContain('Versuch es gleich noch einmal');
    await page.keyboard.press('Enter');

    await page.goto(`${suite.server.url}/settings`);
    await page.waitForFunction(() => (document.querySelector('.settings .input') as HTMLInputElement).value !== '');
    await page.getByRole('button', { name: '💾 Speichern' }).click();
    await expect.poll(() => dialog(page).count()).toBe(1);
    expect(await dialogTitle(page)).toBe('Gespeichert');

    await page.goto(`${suite.server.url}/game`);
    await waitForShownRound(page, 'das Buch');
    await page.getByRole('button', { name: '🏁 Spiel beenden (Highscore speichern)' }).click();
    await page.waitForSelector('.stack-entry[data-route="highscore"]:not([aria-hidden]) .row');
    expect(await page.locator('.highscore .row .name').allInnerTexts()).toEqual([`${NAME.slice(0, 99)}…`]);
    await context.close();
  });
});

describe('a profile that cannot be kept', () => {
  it('is told once on the first screen when the program plays from memory, and never otherwise', async () => {
    const context = await suite.browser.newContext({ viewport: { width: 900, height: 600 } });
    const page = await context.newPage();
    await page.goto(`${suite.server.url}/?storage=memory`);
    await expect.poll(() => dialog(page).count()).toBe(1);
    expect(await dialogTitle(page)).toBe('Spielstände werden nicht gespeichert');
    expect(await dialog(page).innerText()).toContain('Der Ordner für deine Spielstände kann nicht beschrieben werden.');
    await page.keyboard.press('Enter');
    await expect.poll(() => dialog(page).count()).toBe(0);

    // the home screen below works as always, and moving on does not bring the notice back
    await page.getByRole('button', { name: '▶ Spielen' }).click();
    await page.waitForSelector(`${GAME} .prompt`);
    await page.goBack();
    await page.waitForSelector('.stack-entry[data-route="index"]:not([aria-hidden])');
    expect(await dialog(page).count()).toBe(0);

    await page.goto(`${suite.server.url}/`);
    await page.waitForSelector('.stack-entry[data-route="index"] .rune-button');
    expect(await dialog(page).count()).toBe(0);
    await context.close();
  });
});
