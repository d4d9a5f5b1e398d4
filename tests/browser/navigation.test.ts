// The stack of screens: start paths, the four menu buttons, header back and the page history.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSuite, framesDrawn, openPage } from './harness';

const suite = browserSuite();

async function open(path: string, viewport?: { width: number; height: number }): Promise<Page> {
  const page = await openPage(suite.browser, suite.server.url + path);
  if (viewport) await page.setViewportSize(viewport);
  await page.locator('.stack-entry').first().waitFor();
  return page;
}

/** Route names of the stack from the bottom up, and which of them is shown. */
async function stackOf(page: Page): Promise<{ routes: string[]; shown: string[] }> {
  return page.evaluate(() => {
    const entries = [...document.querySelectorAll<HTMLElement>('.stack-entry')];
    return {
      routes: entries.map((e) => e.dataset.route ?? ''),
      shown: entries.filter((e) => getComputedStyle(e).display !== 'none').map((e) => e.dataset.route ?? ''),
    };
  });
}

const visibleTitle = (page: Page) => page.locator('.stack-entry:visible h1.header-title');
const backControl = (page: Page) => page.locator('.stack-entry:visible').getByRole('button', { name: 'Go back' });

describe('start', () => {
  it('is served a start page that loads the bundle deferred, after the root element', async () => {
    const html = await (await fetch(suite.server.url + '/index.html')).text();
    expect(html).toContain('<html lang="en">');
    expect(html).toContain('<title>Rabenwort 2.0 – Wikinger</title>');
    expect(html).toContain('content="width=device-width, initial-scale=1, shrink-to-fit=no"');
    expect(html).toContain('<link rel="icon" href="/favicon.ico" />');
    const body = html.slice(html.indexOf('<body>'));
    expect(body).toMatch(/<noscript>[^<]+<\/noscript>\s*<div id="root"><\/div>\s*<script defer src="\/bundles\/entry-[0-9a-f]{32}\.js"><\/script>\s*<\/body>/);
  });

  it('speaks German to assistive technology, and English only where the words are English', async () => {
    const page = await open('/');
    await page.getByRole('button', { name: '▶ Spielen' }).click();
    await page.locator('.scoreLine').waitFor();
    // the language assistive technology reads each place in: that of its nearest element with one
    const languages = await page.evaluate(() => {
      const langOf = (el: Element | null | undefined) => el?.closest('[lang]')?.getAttribute('lang') ?? null;
      const label = (text: string) => [...document.querySelectorAll('.label')].find((el) => el.textContent === text);
      const scoreWord = [...document.querySelectorAll('.scoreLine *')].find((el) => el.textContent === 'Score');
      return {
        page: document.documentElement.lang,
        backControl: langOf(document.querySelector('.header-back')),
        headerTitle: langOf(document.querySelector('.header-title')),
        maxFails: langOf(label('Max Fails')),
        kategorie: langOf(label('Kategorie')),
        score: langOf(scoreWord),
        scoreLine: langOf(document.querySelector('.scoreLine')),
      };
    });
    expect(languages).toEqual({ page: 'de', backControl: 'en', headerTitle: 'de', maxFails: 'en', kategorie: 'de', score: 'en', scoreLine: 'de' });
    // the English names stay the accessible names of their controls; the sound switch stands outside the group
    expect(await page.getByRole('button', { name: 'Go back' }).count()).toBe(1);
    expect(await page.getByRole('group', { name: 'Max Fails' }).getByRole('button').count()).toBe(6);
    await page.context().close();
  });

  it('opens on the home screen alone, without a header bar', async () => {
    const page = await open('/');
    expect(await stackOf(page)).toEqual({ routes: ['index'], shown: ['index'] });
    expect(await page.locator('.header').count()).toBe(0);
    // the home screen stays hidden until it can be drawn whole, pictures and player included
    await page.getByRole('button', { name: '▶ Spielen' }).waitFor({ state: 'visible' });
    expect(await page.getByRole('button', { name: '▶ Spielen' }).isVisible()).toBe(true);
    await page.context().close();
  });

  it.each([
    ['/game', 'game', 'Spiel'],
    ['/highscore', 'highscore', 'Highscores'],
    ['/settings/', 'settings', 'Einstellungen'],
    ['/license', 'license', 'Lizenz'],
    ['/legal/lizense', 'legal/lizense', 'legal/lizense'],
  ])('a start on %s shows that screen alone with its title and no back control', async (path, route, title) => {
    const page = await open(path);
    expect(await stackOf(page)).toEqual({ routes: [route], shown: [route] });
    expect(await visibleTitle(page).textContent()).toBe(title);
    expect(await backControl(page).count()).toBe(0);
    const titleBox = await visibleTitle(page).boundingBox();
    expect(titleBox?.x).toBe(16);
    await page.context().close();
  });

  it('shows a plain not-found page for an unknown path, with a way home', async () => {
    const page = await open('/nirgendwo');
    expect((await stackOf(page)).routes).toEqual(['not-found']);
    expect(await page.getByText('Seite nicht gefunden').isVisible()).toBe(true);
    await page.getByRole('button', { name: 'Zur Startseite' }).click();
    await page.getByRole('button', { name: '▶ Spielen' }).waitFor();
    expect(await stackOf(page)).toEqual({ routes: ['index'], shown: ['index'] });
    expect(new URL(page.url()).pathname).toBe('/');
    await page.context().close();
  });
});

describe('menu buttons and back', () => {
  it.each([
    ['▶ Spielen', 'game', 'Spiel', '/game'],
    ['🏆 Highscores', 'highscore', 'Highscores', '/highscore'],
    ['⚙️ Einstellungen', 'settings', 'Einstellungen', '/settings'],
    ['📜 Lizenz', 'license', 'Lizenz', '/license'],
    ['📈 Lernstand', 'progress', 'Lernstand', '/progress'],
    ['👤 Wer spielt?', 'players', 'Wer spielt?', '/players'],
  ])('"%s" opens its screen under its header; the back arrow returns home', async (label, route, title, path) => {
    const page = await open('/');
    await page.getByRole('button', { name: label }).click();
    await visibleTitle(page).waitFor();
    expect(await stackOf(page)).toEqual({ routes: ['index', route], shown: [route] });
    expect(await visibleTitle(page).textContent()).toBe(title);
    expect(new URL(page.url()).pathname).toBe(path);

    await backControl(page).click();
    await page.getByRole('button', { name: label }).waitFor();
    expect(await stackOf(page)).toEqual({ routes: ['index'], shown: ['index'] });
    expect(new URL(page.url()).pathname).toBe('/');
    await page.context().close();
  });

  it('keeps the covered home screen alive and opens a fresh screen on every push', async () => {
    const page = await open('/');
    await page.evaluate(() => ((document.querySelector('.stack-entry .screen') as HTMLElement).dataset.mark = 'home'));
    await page.getByRole('button', { name: '▶ Spielen' }).click();
    await visibleTitle(page).waitFor();
    await page.evaluate(() => ((document.querySelectorAll('.stack-entry')[1]!.querySelector('.stack-content > *') as HTMLElement).dataset.mark = 'first game'));

    await backControl(page).click();
    await page.getByRole('button', { name: '▶ Spielen' }).waitFor();
    // the very same home element came back, not a new one
    expect(await page.locator('.screen[data-mark="home"]').isVisible()).toBe(true);

    await page.getByRole('button', { name: '▶ Spielen' }).click();
    await visibleTitle(page).waitFor();
    expect(await stackOf(page)).toEqual({ routes: ['index', 'game'], shown: ['game'] });
    expect(await page.locator('[data-mark="first game"]').count()).toBe(0);
    await page.context().close();
  });

  it('does nothing on back() with a single entry: "Zurück" on the license page opened alone', async () => {
    const page = await open('/legal/lizense');
    // every step the page asks of its history, in order
    await page.evaluate(() => {
      const steps: string[] = [];
      (window as unknown as { historySteps: string[] }).historySteps = steps;
      for (const name of ['back', 'forward', 'go', 'pushState', 'replaceState'] as const) {
        const original = History.prototype[name] as (...args: unknown[]) => void;
        History.prototype[name] = function (this: History, ...args: unknown[]) {
          steps.push(name);
          return original.apply(this, args);
        } as never;
      }
    });
    await page.getByRole('button', { name: 'Zurück' }).click();
    await framesDrawn(page);
    expect(await page.evaluate(() => (window as unknown as { historySteps: string[] }).historySteps)).toEqual([]);
    expect(await stackOf(page)).toEqual({ routes: ['legal/lizense'], shown: ['legal/lizense'] });
    expect(new URL(page.url()).pathname).toBe('/legal/lizense');
    await page.context().close();
  });
});

describe('page history', () => {
  it('history back pops the top screen; forward opens the newer path again as a fresh screen', async () => {
    const page = await open('/');
    await page.getByRole('button', { name: '⚙️ Einstellungen' }).click();
    await visibleTitle(page).waitFor();
    await page.evaluate(() => ((document.querySelectorAll('.stack-entry')[1] as HTMLElement).dataset.mark = 'old'));

    await page.goBack();
    await page.getByRole('button', { name: '▶ Spielen' }).waitFor();
    expect(await stackOf(page)).toEqual({ routes: ['index'], shown: ['index'] });

    await page.goForward();
    await visibleTitle(page).waitFor();
    expect(await stackOf(page)).toEqual({ routes: ['index', 'settings'], shown: ['settings'] });
    expect(await visibleTitle(page).textContent()).toBe('Einstellungen');
    expect(await page.locator('.stack-entry[data-mark="old"]').count()).toBe(0);
    await page.context().close();
  });

  it('a push right after a back lands on the right history entry', async () => {
    const page = await open('/');
    await page.getByRole('button', { name: '▶ Spielen' }).click();
    await visibleTitle(page).waitFor();
    // back and the next push in one frame, before the page history has moved
    await page.evaluate(
      () =>
        new Promise<void>((done) => {
          const w = window as unknown as { pops: number };
          w.pops = 0;
          addEventListener('popstate', () => w.pops++);
          (document.querySelector('.stack-entry:last-child .header-back') as HTMLElement).click();
          // runs in the same frame, right after the back control's step back
          requestAnimationFrame(() => {
            (document.querySelector('.rune-button') as HTMLElement).click();
            done();
          });
        }),
    );
    // the history has taken the step back, and the push held back until then has been written
    await page.waitForFunction(() => (window as unknown as { pops: number }).pops > 0);
    await expect.poll(() => new URL(page.url()).pathname).toBe('/game');
    expect(await stackOf(page)).toEqual({ routes: ['index', 'game'], shown: ['game'] });
    expect(new URL(page.url()).pathname).toBe('/game');

    await page.goBack();
    await page.getByRole('button', { name: '▶ Spielen' }).waitFor();
    expect(await stackOf(page)).toEqual({ routes: ['index'], shown: ['index'] });
    expect(new URL(page.url()).pathname).toBe('/');
    await page.context().close();
  });
});

describe('header bar', () => {
  it('is 64 high with its rule, the back arrow at 11 and the title at 68, in the theme colours', async () => {
    const page = await open('/');
    await page.getByRole('button', { name: '🏆 Highscores' }).click();
    await visibleTitle(page).waitFor();
    const look = await page.evaluate(() => {
      const entry = document.querySelector('.stack-entry:last-child')!;
      const box = (selector: string) => entry.querySelector(selector)!.getBoundingClientRect();
      const bar = entry.querySelector('.header')!;
      const title = entry.querySelector('h1.header-title')!;
      const icon = entry.querySelector('.header-back-icon')!;
      return {
        bar: box('.header').toJSON(),
        content: box('.stack-content').toJSON(),
        back: box('.header-back').toJSON(),
        icon: box('.header-back-icon').toJSON(),
        title: box('h1.header-title').toJSON(),
        barColour: getComputedStyle(bar).backgroundColor,
        rule: getComputedStyle(bar).borderBottom,
        titleColour: getComputedStyle(title).color,
        titleFont: [getComputedStyle(title).fontSize, getComputedStyle(title).fontWeight],
        tint: getComputedStyle(icon).backgroundColor,
      };
    });
    expect(look.bar).toMatchObject({ x: 0, y: 0, width: 900, height: 64 });
    expect(look.content.y).toBe(64);
    expect(look.content.height).toBe(600 - 64);
    expect(look.back.x).toBe(11);
    expect(look.icon).toMatchObject({ x: 14, width: 24, height: 24 });
    // the arrow stands in the middle of the bar above its rule
    expect(Math.abs(look.icon.y + 12 - 63 / 2)).toBeLessThanOrEqual(1);
    expect(look.title.x).toBe(68);
    expect(look.barColour).toBe('rgb(26, 18, 12)');
    expect(look.rule).toBe('1px solid rgb(216, 216, 216)');
    expect(look.titleColour).toBe('rgb(241, 217, 166)');
    expect(look.titleFont).toEqual(['18px', '800']);
    expect(look.tint).toBe('rgb(255, 246, 220)');
    await page.context().close();
  });

  it('cuts a title too long for the bar with an ellipsis on one line', async () => {
    const page = await open('/', { width: 160, height: 400 });
    await page.getByRole('button', { name: '⚙️ Einstellungen' }).click();
    await visibleTitle(page).waitFor();
    const title = await visibleTitle(page).evaluate((h1) => ({
      width: h1.getBoundingClientRect().width,
      lines: (() => {
        const range = document.createRange();
        range.selectNodeContents(h1);
        return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
      })(),
      overflowing: h1.scrollWidth > h1.clientWidth,
      ellipsis: getComputedStyle(h1).textOverflow,
    }));
    expect(title).toEqual({ width: 160 - 88, lines: 1, overflowing: true, ellipsis: 'ellipsis' });
    await page.context().close();
  });

  it('dims the back control to 0.3 at once while pressed and eases back', async () => {
    const page = await open('/');
    await page.getByRole('button', { name: '▶ Spielen' }).click();
    const back = backControl(page);
    await back.waitFor();
    const box = (await back.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    expect(await back.evaluate((el) => getComputedStyle(el).opacity)).toBe('0.3');
    // released off the control: no step back, and the control fades back in over 200 ms
    await page.mouse.move(400, 300);
    await page.mouse.up();
    expect(await back.evaluate((el) => getComputedStyle(el).transition)).toContain('0.2s');
    await expect.poll(() => back.evaluate((el) => getComputedStyle(el).opacity)).toBe('1');
    expect((await stackOf(page)).routes).toEqual(['index', 'game']);
    await page.context().close();
  });
});
