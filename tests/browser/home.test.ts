// The home screen: its layout, the menu buttons' press behaviour and the website link.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSuite, framesDrawn, recordOpenedLinks, screenshot } from './harness';

const suite = browserSuite();

/** The home screen at the given window size, with window.open recorded instead of opening anything. */
async function home(viewport = { width: 900, height: 600 }): Promise<Page> {
  const context = await suite.browser.newContext({ viewport });
  const page = await context.newPage();
  await recordOpenedLinks(page);
  await page.goto(suite.server.url + '/');
  await page.getByRole('button', { name: '▶ Spielen' }).waitFor();
  return page;
}

const routes = (page: Page) =>
  page.evaluate(() => [...document.querySelectorAll<HTMLElement>('.stack-entry')].map((e) => e.dataset.route));

type Box = { x: number; y: number; width: number; height: number };
const boxOf = (page: Page, selector: string): Promise<Box[]> =>
  page.evaluate(
    (sel) => [...document.querySelectorAll(sel)].map((el) => el.getBoundingClientRect().toJSON() as Box),
    selector,
  );

describe('layout', () => {
  it('stacks logo, title, card and footer in the window middle, in their sizes, where the window is tall enough', async () => {
    const page = await home({ width: 900, height: 900 });
    const [card] = await boxOf(page, '.card');
    const buttons = await boxOf(page, '.card .rune-button');
    const [notice] = await boxOf(page, '.noticeTitle');
    const [logoWrap] = await boxOf(page, '.logoWrap');
    const [logo] = await boxOf(page, '.logo');
    expect(card).toMatchObject({ width: 520, x: (900 - 520) / 2 });
    expect(buttons).toHaveLength(6);
    for (const button of buttons) expect(button).toMatchObject({ x: card!.x + 3 + 16, width: 520 - 2 * (3 + 16) });
    const gaps = buttons.slice(1).map((b, i) => b.y - (buttons[i]!.y + buttons[i]!.height));
    expect(gaps.slice(0, 4)).toEqual([22, 22, 22, 22]);
    // who plays stands between the menu and "👤 Wer spielt?"
    const [player] = await boxOf(page, '.card .player');
    expect(player!.y).toBeGreaterThan(buttons[4]!.y + buttons[4]!.height);
    expect(player!.y + player!.height).toBeLessThan(buttons[5]!.y);
    // 4 below the notice, the card's gap of 10 and the button's margin of 6
    expect(buttons[0]!.y - (notice!.y + notice!.height)).toBe(20);
    expect(logoWrap).toMatchObject({ width: 220, height: 220, x: 340 });
    expect(logo).toMatchObject({ width: 150, height: 150, x: 375, y: logoWrap!.y + 35 });
    await screenshot(page, 'home');
    await page.context().close();
  });

  // a low window: the card beside the rest, every button and the link in sight without scrolling
  for (const viewport of [
    { width: 900, height: 600 },
    { width: 1366, height: 768 },
  ]) {
    it(`shows every button without scrolling at ${viewport.width} × ${viewport.height}, the card beside logo and footer`, async () => {
      const page = await home(viewport);
      const parts = await boxOf(page, '.logoWrap, .title, .subtitle, .card .rune-button, .card .player, .footer');
      expect(parts).toHaveLength(3 + 6 + 1 + 2);
      for (const part of parts) {
        expect(part.y).toBeGreaterThanOrEqual(0);
        expect(part.y + part.height).toBeLessThanOrEqual(viewport.height);
        expect(part.x + part.width).toBeLessThanOrEqual(viewport.width);
      }
      const room = await page.locator('.scrollView').evaluate((el) => el.scrollHeight - el.clientHeight);
      expect(room).toBe(0);
      const [card] = await boxOf(page, '.card');
      const [logoWrap] = await boxOf(page, '.logoWrap');
      const [subtitle] = await boxOf(page, '.subtitle');
      const [link] = await boxOf(page, '.footer.link');
      expect(logoWrap!.x + logoWrap!.width).toBeLessThan(card!.x);
      // the subtitle on one line; card and the logo-to-footer group centred on the same middle
      expect(subtitle!.height).toBeLessThan(30);
      expect(Math.abs(card!.y + card!.height / 2 - (logoWrap!.y + link!.y + link!.height) / 2)).toBeLessThanOrEqual(2);
      // the card keeps its buttons' sizes and spacing
      const buttons = await boxOf(page, '.card .rune-button');
      expect(buttons.slice(1, 5).map((b, i) => b.y - (buttons[i]!.y + buttons[i]!.height))).toEqual([22, 22, 22, 22]);
      await screenshot(page, `home-${viewport.width}x${viewport.height}`);
      await page.context().close();
    });
  }

  it('fills the width less 20 each side on a narrow window, and scrolls from the top when the column is too tall', async () => {
    const page = await home({ width: 420, height: 500 });
    const [card] = await boxOf(page, '.card');
    expect(card).toMatchObject({ x: 20, width: 380 });
    const [logoWrap] = await boxOf(page, '.logoWrap');
    expect(logoWrap!.y).toBe(20);

    const [bgBefore] = await boxOf(page, '.bgImage');
    await page.locator('.scrollView').evaluate((el) => el.scrollTo(0, el.scrollHeight));
    const [bgAfter] = await boxOf(page, '.bgImage');
    const [link] = await boxOf(page, '.footer.link');
    expect(bgAfter).toEqual(bgBefore);
    expect(bgAfter).toMatchObject({ x: 0, y: 0, width: 420, height: 500 });
    expect(link!.y + link!.height).toBe(500 - 20);
    await page.context().close();
  });

  it('wraps a label too long for its button, which grows taller and stays as wide as the card', async () => {
    const page = await home({ width: 260, height: 600 });
    const buttons = await boxOf(page, '.card .rune-button');
    const label = await page.locator('.rune-button', { hasText: 'Einstellungen' }).evaluate((el) => {
      const range = document.createRange();
      range.selectNodeContents(el);
      const lines = new Map<number, { left: number; right: number }>();
      for (const r of range.getClientRects()) {
        const line = lines.get(Math.round(r.top)) ?? { left: r.left, right: r.right };
        lines.set(Math.round(r.top), { left: Math.min(line.left, r.left), right: Math.max(line.right, r.right) });
      }
      const button = el.getBoundingClientRect();
      // the letter spacing trails each line by 1
      const offCentre = [...lines.values()].map((l) => Math.abs(l.left - button.left - (button.right - l.right)));
      return { lines: lines.size, centred: offCentre.every((d) => d <= 2) };
    });
    expect(buttons.map((b) => b.width)).toEqual([182, 182, 182, 182, 182, 182]);
    expect(label).toEqual({ lines: 2, centred: true });
    expect(buttons[2]!.height).toBeGreaterThan(buttons[0]!.height + 15);
    await page.context().close();
  });

  it('centres the column vertically when the window is tall enough', async () => {
    const page = await home({ width: 900, height: 1200 });
    const [logoWrap] = await boxOf(page, '.logoWrap');
    const [link] = await boxOf(page, '.footer.link');
    const above = logoWrap!.y;
    const below = 1200 - (link!.y + link!.height);
    expect(above).toBeGreaterThan(20);
    expect(Math.abs(above - below)).toBeLessThanOrEqual(1);
    await page.context().close();
  });

  it('loads the small painting where it covers the window, the full-HD one above that and after growing there', async () => {
    const painting = (page: Page) =>
      page.waitForFunction(() => {
        const img = document.querySelector<HTMLImageElement>('.bgImage')!;
        return img.complete && img.naturalWidth > 0 && `${img.naturalWidth} × ${img.naturalHeight}`;
      }).then((size) => size.jsonValue());
    for (const [viewport, size] of [
      [{ width: 900, height: 600 }, '1080 × 608'],
      [{ width: 1080, height: 608 }, '1080 × 608'],
      [{ width: 1366, height: 768 }, '1920 × 1080'],
      [{ width: 900, height: 900 }, '1920 × 1080'],
    ] as const) {
      const page = await home(viewport);
      expect(await painting(page), `${viewport.width} × ${viewport.height}`).toBe(size);
      if (viewport.width === 900 && viewport.height === 600) {
        await page.setViewportSize({ width: 1920, height: 1080 });
        await page.waitForFunction(() => document.querySelector<HTMLImageElement>('.bgImage')!.naturalWidth === 1920);
      }
      await page.context().close();
    }
  });

  it('shows its first frame whole: the pictures drawn and the player named, however late they come', async () => {
    const context = await suite.browser.newContext({ viewport: { width: 900, height: 600 } });
    const page = await context.newPage();
    // the painting answers late, so a screen shown before it would be seen without it
    await page.route('**/*.jpg', async (route) => {
      await new Promise((done) => setTimeout(done, 400));
      await route.continue();
    });
    await page.addInitScript(() => {
      const frames: { pictures: boolean; player: string | null | undefined }[] = [];
      (window as unknown as { homeFrames: typeof frames }).homeFrames = frames;
      const sample = () => {
        const home = document.querySelector('.screen.home');
        if (home && getComputedStyle(home).visibility === 'visible') {
          const pictures = [...home.querySelectorAll('img')].every((img) => img.complete && img.naturalWidth > 0);
          frames.push({ pictures, player: home.querySelector('.playerName')?.textContent });
        }
        if (frames.length < 3) requestAnimationFrame(sample);
      };
      requestAnimationFrame(sample);
    });
    await page.goto(suite.server.url + '/');
    const frames = await page.waitForFunction(() => {
      const seen = (window as unknown as { homeFrames: unknown[] }).homeFrames;
      return seen.length >= 3 && seen;
    });
    expect(await frames.jsonValue()).toEqual(Array(3).fill({ pictures: true, player: 'Spieler ohne Namen' }));
    await context.close();
  });

  it('shows the painting covering the screen at 0.6 under the veil', async () => {
    const page = await home();
    const look = await page.evaluate(() => {
      const img = document.querySelector<HTMLImageElement>('.bgImage')!;
      return {
        loaded: img.complete && img.naturalWidth > 0,
        fit: getComputedStyle(img).objectFit,
        opacity: getComputedStyle(img).opacity,
        veil: getComputedStyle(document.querySelector('.overlay')!).backgroundColor,
        logoLoaded: document.querySelector<HTMLImageElement>('.logo')!.naturalWidth > 0,
      };
    });
    expect(look).toEqual({ loaded: true, fit: 'cover', opacity: '0.6', veil: 'rgba(10, 6, 4, 0.35)', logoLoaded: true });
    await page.context().close();
  });
});

/** The pressed look as drawn: the pressed mark, the opacity and the opacity transition's duration. */
const pressLook = (page: Page, name: string) =>
  page.getByRole('button', { name }).evaluate((el) => {
    const style = getComputedStyle(el);
    return { pressed: el.dataset.pressed === 'true', opacity: style.opacity, transition: style.transitionDuration };
  });

describe('pressing the menu buttons', () => {
  it('dims a focused button at once on Enter and runs it once when Enter is released, unseen by window-wide key handlers', async () => {
    const page = await home();
    await page.evaluate(() => {
      const seen: string[] = [];
      (window as unknown as { seen: string[] }).seen = seen;
      window.addEventListener('keydown', (e) => seen.push(`down ${e.key}`));
      window.addEventListener('keyup', (e) => seen.push(`up ${e.key}`));
    });
    const play = page.getByRole('button', { name: '▶ Spielen' });
    await play.focus();
    await page.keyboard.down('Enter');
    // no fade: the pressed look is declared without a transition, so the opacity is final at once
    await expect.poll(() => pressLook(page, '▶ Spielen')).toEqual({ pressed: true, opacity: '0.2', transition: '0s' });
    expect(await routes(page)).toEqual(['index']);
    await page.keyboard.up('Enter');
    await page.locator('.header').waitFor();
    expect(await routes(page)).toEqual(['index', 'game']);
    expect(await page.evaluate(() => (window as unknown as { seen: string[] }).seen)).toEqual([]);
    await page.context().close();
  });

  it('takes focus by Tab and does nothing on Space', async () => {
    const page = await home();
    await page.keyboard.press('Tab');
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('▶ Spielen');
    expect(await page.evaluate(() => getComputedStyle(document.activeElement!).outlineStyle)).toBe('solid');
    await page.keyboard.press('Space');
    await framesDrawn(page);
    expect(await routes(page)).toEqual(['index']);
    // the same button still takes an Enter: one press, one screen
    await page.keyboard.press('Enter');
    await page.locator('.header').waitFor();
    expect(await routes(page)).toEqual(['index', 'game']);
    await page.context().close();
  });

  it('stays dimmed while held, and runs nothing when released outside', async () => {
    const page = await home();
    const play = page.getByRole('button', { name: '▶ Spielen' });
    const box = (await play.boundingBox())!;
    await page.mouse.move(box.x + 20, box.y + 10);
    await page.mouse.down();
    // a pointer press fades into the pressed look
    await expect.poll(() => pressLook(page, '▶ Spielen')).toEqual({ pressed: true, opacity: '0.2', transition: '0.15s' });
    await page.mouse.move(10, 10, { steps: 4 });
    expect(await pressLook(page, '▶ Spielen')).toEqual({ pressed: true, opacity: '0.2', transition: '0.15s' });
    await page.mouse.up();
    await expect.poll(() => pressLook(page, '▶ Spielen')).toEqual({ pressed: false, opacity: '1', transition: '0.25s' });
    expect(await routes(page)).toEqual(['index']);
    await page.context().close();
  });
});

describe('website link', () => {
  it('hands the full address to the open-link operation on every press and leaves the screen as it is', async () => {
    const page = await home();
    const link = page.getByRole('button', { name: 'nebelfjord.example' });
    await link.click();
    await link.click();
    const opened = await page.evaluate(() => (window as unknown as { opened: string[] }).opened);
    expect(opened).toEqual(['https://nebelfjord.example/', 'https://nebelfjord.example/']);
    expect(await routes(page)).toEqual(['index']);
    await page.context().close();
  });
});
