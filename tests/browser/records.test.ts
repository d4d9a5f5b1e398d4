// Stored records through the real screens: the settings and highscores screens in chromium,
// with the page's own local storage underneath.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSuite, framesDrawn, launchPersistent, openPage, screenshot, tempDir } from './harness';

const suite = browserSuite();

function entry(name: string, score: number, date = '2024-05-01', direction = 'DE→EN', category = 'Alle') {
  return { name, score, date, direction, category };
}

/** A fresh page with the given records stored before any screen reads them. */
async function pageWithRecords(records: Record<string, string> = {}): Promise<Page> {
  const page = await openPage(suite.browser, suite.server.url);
  await page.evaluate((values) => {
    localStorage.clear();
    for (const [key, text] of Object.entries(values)) localStorage.setItem(key, text);
  }, records);
  // every key the page reads from its storage, and every write it tries
  await page.addInitScript(() => {
    const w = window as unknown as { storageReads: string[]; storageWrites: string[] };
    w.storageReads = [];
    w.storageWrites = [];
    const { getItem, setItem } = Storage.prototype;
    Storage.prototype.getItem = function (this: Storage, key: string) {
      w.storageReads.push(key);
      return getItem.call(this, key);
    };
    Storage.prototype.setItem = function (this: Storage, key: string, value: string) {
      w.storageWrites.push(key);
      return setItem.call(this, key, value);
    };
  });
  return page;
}

const RECORD_OF = { '/settings': 'rw2_settings', '/highscore': 'rw2_highscores' } as const;

/** Opens the screen and waits until it has read its stored record and drawn what it found. */
async function openScreen(page: Page, path: '/settings' | '/highscore') {
  await page.goto(suite.server.url + path);
  await page.waitForSelector(path === '/settings' ? '.settings .input' : '.highscore .title');
  await page.waitForFunction((key) => (window as unknown as { storageReads: string[] }).storageReads.includes(key), RECORD_OF[path]);
  await framesDrawn(page);
}

const stored = (page: Page, key: string) => page.evaluate((k) => localStorage.getItem(k), key);
const fieldValue = (page: Page) => page.inputValue('.settings .input');
const dialog = (page: Page) => page.locator('[role="dialog"]');
const activeText = (page: Page) => page.evaluate(() => document.activeElement?.textContent ?? null);

describe('first run', () => {
  it('shows the empty highscore list and an empty name field with its placeholder', async () => {
    const page = await pageWithRecords();
    await openScreen(page, '/highscore');
    expect(await page.textContent('.highscore .title')).toBe('Top 20');
    expect(await page.textContent('.highscore .empty')).toBe('Noch keine Einträge.');
    expect(await page.locator('.highscore .row').count()).toBe(0);

    await openScreen(page, '/settings');
    expect(await fieldValue(page)).toBe('');
    expect(await page.getAttribute('.settings .input', 'placeholder')).toBe('Dein Name …');
    expect(await page.evaluate(() => localStorage.length)).toBe(0);
    await page.context().close();
  });
});

describe('settings screen', () => {
  it('saves the name by keyboard, confirms in a box that Enter dismisses, and shows it after a reload', async () => {
    const page = await pageWithRecords({ rw2_settings: '{"name":"","direction":"EN→DE","category":"Tiere","maxFails":4}' });
    await openScreen(page, '/settings');
    await page.click('.settings .input');
    await page.keyboard.type(' Thorvald  Öjebrand ');
    await page.keyboard.press('Enter');
    expect(await dialog(page).count()).toBe(0);
    expect(await stored(page, 'rw2_settings')).toBe('{"name":"","direction":"EN→DE","category":"Tiere","maxFails":4}');

    await page.keyboard.press('Tab');
    expect(await activeText(page)).toBe('💾 Speichern');
    await page.keyboard.press('Enter');
    await dialog(page).waitFor();
    expect(await dialog(page).getAttribute('aria-modal')).toBe('true');
    expect(await page.textContent('[role="dialog"] .title')).toBe('Gespeichert');
    expect(await page.textContent('[role="dialog"] .text')).toBe('Dein Name wird in die Highscores übernommen.');
    expect(await activeText(page)).toBe('OK');
    await screenshot(page, 'settings-saved');

    await page.keyboard.press('Enter');
    await dialog(page).waitFor({ state: 'detached' });
    // the Enter's key-up lands on "Speichern", which saw no key-down and stays unpressed
    await framesDrawn(page);
    expect(await dialog(page).count()).toBe(0);
    expect(await activeText(page)).toBe('💾 Speichern');
    expect(await stored(page, 'rw2_settings')).toBe(
      '{"name":" Thorvald  Öjebrand ","direction":"EN→DE","category":"Tiere","maxFails":4}',
    );

    await page.reload();
    await page.waitForSelector('.settings .input');
    await page.waitForFunction(() => (document.querySelector('.settings .input') as HTMLInputElement).value !== '');
    expect(await fieldValue(page)).toBe(' Thorvald  Öjebrand ');
    await page.context().close();
  });

  it('clearing removes the list and keeps the name; Escape dismisses the box', async () => {
    const settings = '{"name":"Sigrun","maxFails":3}';
    const page = await pageWithRecords({ rw2_settings: settings, rw2_highscores: JSON.stringify([entry('Sigrun', 400)]) });
    await openScreen(page, '/settings');
    expect(await fieldValue(page)).toBe('Sigrun');

    await page.click('text=🧨 Score zurücksetzen');
    await dialog(page).waitFor();
    expect(await page.textContent('[role="dialog"] .title')).toBe('Zurückgesetzt');
    expect(await page.textContent('[role="dialog"] .text')).toBe('Alle Highscores gelöscht.');
    await page.keyboard.press('Escape');
    await dialog(page).waitFor({ state: 'detached' });
    expect(await activeText(page)).toBe('🧨 Score zurücksetzen');
    expect(await stored(page, 'rw2_highscores')).toBeNull();
    expect(await stored(page, 'rw2_settings')).toBe(settings);
    expect(await fieldValue(page)).toBe('Sigrun');

    // clearing an empty list confirms again; "OK" dismisses by pointer
    await page.click('text=🧨 Score zurücksetzen');
    await dialog(page).waitFor();
    await page.click('[role="dialog"] >> text=OK');
    await dialog(page).waitFor({ state: 'detached' });

    await openScreen(page, '/highscore');
    expect(await page.textContent('.highscore .empty')).toBe('Noch keine Einträge.');
    await page.context().close();
  });

  it('a storage that refuses writes says so instead of confirming, and keeps the typed text', async () => {
    const page = await pageWithRecords();
    await page.addInitScript(() => {
      const w = window as unknown as { storageWrites: string[] };
      Storage.prototype.setItem = (key: string) => {
        w.storageWrites.push(key);
        throw new DOMException('full', 'QuotaExceededError');
      };
    });
    await openScreen(page, '/settings');
    await page.fill('.settings .input', 'Ada');
    await page.click('text=💾 Speichern');
    await dialog(page).waitFor();
    expect(await page.textContent('[role="dialog"] .title')).toBe('Nicht gespeichert');
    expect(await fieldValue(page)).toBe('Ada');
    expect(await stored(page, 'rw2_settings')).toBeNull();
    await page.context().close();
  });
});

describe('highscores screen', () => {
  it('shows twenty stored entries as twenty rows in stored order, laid out in their columns', async () => {
    const list = Array.from({ length: 20 }, (_, i) => entry(`Spieler ${i + 1}`, 2000 - i * 100));
    list[2] = entry('Ingeborg Sturmfaust aus dem hohen Norden jenseits der Nebelberge am Fjord', 1800, '2024-12-31', 'EN→DE', 'Essen & Trinken');
    list[5] = entry('Unbekannt', 1500);
    const page = await pageWithRecords({ rw2_highscores: JSON.stringify(list) });
    await openScreen(page, '/highscore');
    await page.waitForSelector('.highscore .row');
    await screenshot(page, 'highscores-twenty');

    const rows = await page.$$eval('.highscore .row', (els) =>
      els.map((row) => [...row.children].map((cell) => (cell as HTMLElement).innerText)),
    );
    expect(rows).toHaveLength(20);
    expect(rows.map((r) => r[0])).toEqual(list.map((_, i) => `${i + 1}.`));
    expect(rows.map((r) => r[1])).toEqual(list.map((e) => e.name));
    expect(rows[2]).toEqual(['3.', list[2]!.name, '1800', '2024-12-31', 'EN→DE', 'Essen & Trinken']);
    expect(await page.locator('.highscore .empty').count()).toBe(0);

    const geometry = await page.$$eval('.highscore .row', (els) => {
      const box = (el: Element) => el.getBoundingClientRect();
      const card = box(document.querySelector('.highscore .wood-card')!);
      const cardStyle = getComputedStyle(document.querySelector('.highscore .wood-card')!);
      const inner = {
        left: card.left + parseFloat(cardStyle.borderLeftWidth) + parseFloat(cardStyle.paddingLeft),
        right: card.right - parseFloat(cardStyle.borderRightWidth) - parseFloat(cardStyle.paddingRight),
      };
      return els.map((row) => {
        const [rank, name, score, date, direction, category] = [...row.children].map(box) as DOMRect[];
        const cells = [...row.children].map((c) => getComputedStyle(c));
        return {
          inner,
          rowHeight: box(row).height,
          rank: rank!,
          name: name!,
          widths: [score!.width, date!.width, direction!.width, category!.width],
          aligns: cells.map((c) => c.textAlign),
          nameGap: name!.left - rank!.right,
          lastRight: category!.right,
          scoreColour: cells[2]!.color,
          lineHeight: parseFloat(cells[1]!.lineHeight) || 17,
        };
      });
    });
    for (const row of geometry) {
      expect(row.widths).toEqual([90, 100, 70, 90]);
      expect(row.aligns).toEqual(['left', 'left', 'right', 'right', 'right', 'right']);
      expect(row.rank.left).toBeCloseTo(row.inner.left, 0);
      expect(row.lastRight).toBeCloseTo(row.inner.right, 0);
      expect(row.nameGap).toBeCloseTo(8, 0);
      expect(row.scoreColour).toBe('rgb(202, 162, 106)');
    }
    // the long name wraps inside its cell and the row grows with it
    const long = geometry[2]!;
    expect(long.name.height).toBeGreaterThan(geometry[0]!.name.height * 1.5);
    expect(long.name.right).toBeLessThanOrEqual(long.inner.right - 350 + 0.5);
    expect(long.rowHeight).toBeGreaterThanOrEqual(long.name.height + 12);
    await page.context().close();
  });
});

describe('records too large to show', () => {
  const MB4 = 'N'.repeat(4_000_000);
  const SHOWN = `${'N'.repeat(99)}…`;

  it('the highscores show the best twenty of 10,000 entries, a name of 4 MB cut within its cell', async () => {
    const many = Array.from({ length: 10_000 }, (_, i) => entry(`Spieler ${i}`, i));
    many[1234] = entry(MB4, 20_000);
    const page = await pageWithRecords({ rw2_highscores: JSON.stringify(many) });
    await openScreen(page, '/highscore');
    await page.waitForSelector('.highscore .row');
    const rows = await page.$$eval('.highscore .row', (els) => els.map((row) => [...row.children].map((cell) => (cell as HTMLElement).innerText)));
    expect(rows.map((row) => row.slice(0, 3))).toEqual([
      ['1.', SHOWN, '20000'],
      ...Array.from({ length: 19 }, (_, i) => [`${i + 2}.`, `Spieler ${9999 - i}`, String(9999 - i)]),
    ]);
    const [name, score] = await page.locator('.highscore .row').first().evaluate((row) =>
      [...row.children].slice(1, 3).map((cell) => {
        const { height, left, right } = cell.getBoundingClientRect();
        return { height, left, right };
      }),
    );
    expect(name!.height).toBeLessThan(4 * score!.height);
    expect(name!.right).toBeLessThanOrEqual(score!.left);
    await page.context().close();
  });

  it('the settings field offers a stored name of 4 MB cut, and saving keeps it so', async () => {
    const page = await pageWithRecords({ rw2_settings: JSON.stringify({ name: MB4, maxFails: 3 }) });
    await openScreen(page, '/settings');
    await page.waitForFunction(() => (document.querySelector('.settings .input') as HTMLInputElement).value !== '');
    expect(await fieldValue(page)).toBe(SHOWN);
    await page.click('text=💾 Speichern');
    await dialog(page).waitFor();
    expect(await stored(page, 'rw2_settings')).toBe(`{"name":"${SHOWN}","maxFails":3}`);
    await page.context().close();
  });
});

describe('a kept profile', () => {
  it('keeps the saved name and the stored list across a browser restart', async () => {
    const profile = tempDir('rw2-profile-');
    try {
      let context = await launchPersistent(profile.path);
      let page = context.pages()[0] ?? (await context.newPage());
      await page.goto(suite.server.url + '/settings');
      await page.waitForSelector('.settings .input');
      await page.fill('.settings .input', 'Astrid');
      await page.click('text=💾 Speichern');
      await page.locator('[role="dialog"]').waitFor();
      await page.evaluate((list) => localStorage.setItem('rw2_highscores', list), JSON.stringify([entry('Astrid', 700)]));
      await context.close();

      context = await launchPersistent(profile.path);
      page = context.pages()[0] ?? (await context.newPage());
      await page.goto(suite.server.url + '/settings');
      await page.waitForFunction(() => (document.querySelector('.settings .input') as HTMLInputElement | null)?.value === 'Astrid');
      await page.goto(suite.server.url + '/highscore');
      await page.waitForSelector('.highscore .row');
      expect(await page.$$eval('.highscore .row', (rows) => rows.map((r) => (r as HTMLElement).innerText.replace(/\s+/g, ' ')))).toEqual([
        '1. Astrid 700 2024-05-01 DE→EN Alle',
      ]);
      await context.close();
    } finally {
      profile.remove();
    }
  });
});
