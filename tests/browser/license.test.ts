// The license image screen and the license-and-credits page.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSuite, recordOpenedLinks, screenshot } from './harness';

const suite = browserSuite();

async function open(path: string, viewport = { width: 900, height: 600 }): Promise<Page> {
  const context = await suite.browser.newContext({ viewport });
  const page = await context.newPage();
  await recordOpenedLinks(page);
  await page.goto(suite.server.url + path);
  await page.locator('.stack-entry').first().waitFor();
  return page;
}

async function frameAndImage(page: Page) {
  return page.evaluate(() => {
    const frame = document.querySelector('.frame')!.getBoundingClientRect().toJSON();
    const img = document.querySelector<HTMLImageElement>('.frame img')!;
    return { frame, fit: getComputedStyle(img).objectFit, loaded: img.naturalWidth > 0, alt: img.alt };
  });
}

describe('license image screen', () => {
  it('shows the whole picture in a 3:4 frame across the content width', async () => {
    const page = await open('/license');
    await page.waitForFunction(() => document.querySelector<HTMLImageElement>('.frame img')?.complete);
    const { frame, fit, loaded, alt } = await frameAndImage(page);
    expect(frame.x).toBe(16);
    expect(frame.width).toBe(900 - 32);
    expect(frame.height).toBeCloseTo((frame.width * 4) / 3, 1);
    expect(frame.y).toBe(64 + 16);
    expect({ fit, loaded, alt }).toEqual({
      fit: 'contain',
      loaded: true,
      alt: 'Lizenz – Nutzungsbedingungen für Rabenwort 2.0',
    });
    await screenshot(page, 'license');
    await page.context().close();
  });

  it('caps the frame at 1024 wide, centred, and centres it vertically when it fits', async () => {
    const page = await open('/license', { width: 1400, height: 1600 });
    const { frame } = await frameAndImage(page);
    expect(frame).toMatchObject({ width: 1024, x: (1400 - 1024) / 2 });
    expect(frame.height).toBeCloseTo(1365.33, 1);
    const below = 1600 - (frame.y + frame.height);
    expect(Math.abs(frame.y - 64 - below)).toBeLessThanOrEqual(1);
    await page.context().close();
  });
});

describe('license-and-credits page', () => {
  it('sets out the terms, credits, privacy note and contact under the header "legal/lizense"', async () => {
    const page = await open('/legal/lizense');
    expect(await page.locator('h1.header-title').textContent()).toBe('legal/lizense');
    const headings = await page.locator('.scroll [role="heading"]').allTextContents();
    expect(headings).toEqual([
      'Rabenwort 2.0 – Lizenz & Credits',
      'Kurzfassung (verständlich)',
      'Endnutzer-Lizenzvereinbarung (EULA)',
      'Drittanbieter-Lizenzen / Credits',
      'Datenschutz (Kurz)',
      'Kontakt',
    ]);
    const paragraphs = await page.locator('.scroll p.p').evaluateAll((ps) =>
      ps.map((p) => ({ lines: p.querySelectorAll('br').length, bold: p.querySelectorAll('.strong').length })),
    );
    // five summary lines, nine clauses, each with a bold lead-in
    expect(paragraphs[0]).toEqual({ lines: 5, bold: 5 });
    expect(paragraphs[1]).toEqual({ lines: 9, bold: 9 });
    const credits = (await page.locator('.scroll p.p').nth(2).textContent())!;
    for (const part of ['Preact', 'Papa Parse', 'Vite', 'TypeScript', 'WebKitGTK', 'GLib', 'Brotli', 'Noto Sans Runic']) {
      expect(credits).toContain(part);
    }
    await screenshot(page, 'legal-lizense');
    await page.locator('.scrollView').evaluate((el) => el.scrollTo(0, el.scrollHeight));
    await screenshot(page, 'legal-lizense-end');
    await page.context().close();
  });

  it('shows the current year in both copyright lines', async () => {
    const page = await open('/legal/lizense');
    const year = String(new Date().getFullYear());
    expect(await page.locator('.meta').textContent()).toContain(`© ${year} `);
    expect(await page.locator('div.centerSmall:not(.link)').textContent()).toContain(`© ${year} `);
    await page.context().close();
  });

  it('hands the website and the mailto address to the open-link operation on every press', async () => {
    const page = await open('/legal/lizense');
    const website = page.getByRole('button', { name: 'nebelfjord.example', exact: true });
    const mail = page.getByRole('button', { name: 'kontakt@nebelfjord.example' });
    await website.click();
    await mail.click();
    await website.click();
    expect(await page.evaluate(() => (window as unknown as { opened: string[] }).opened)).toEqual([
      'https://nebelfjord.example/',
      'mailto:kontakt@nebelfjord.example',
      'https://nebelfjord.example/',
    ]);
    expect(await page.locator('.stack-entry').count()).toBe(1);
    await page.context().close();
  });

  it('keeps its links out of the keyboard focus order', async () => {
    const page = await open('/legal/lizense');
    const tabIndexes = await page.locator('.scroll .link').evaluateAll((links) => links.map((l) => (l as HTMLElement).tabIndex));
    expect(tabIndexes).toEqual([-1, -1, -1]);
    // nor does a click give them the focus
    await page.getByRole('button', { name: 'nebelfjord.example', exact: true }).click();
    expect(await page.evaluate(() => document.activeElement === document.body)).toBe(true);
    await page.context().close();
  });

  it('goes back to the screen below with "Zurück"', async () => {
    const page = await open('/');
    // no control leads to the page: the web view's history brings it over the home screen
    await page.evaluate(() => {
      history.pushState(null, '', '/legal/lizense');
      dispatchEvent(new PopStateEvent('popstate', { state: { stackIndex: 1 } }));
    });
    await page.getByRole('button', { name: 'Zurück' }).click();
    await page.getByRole('button', { name: '▶ Spielen' }).waitFor();
    expect(await page.locator('.stack-entry').count()).toBe(1);
    expect(new URL(page.url()).pathname).toBe('/');
    await page.context().close();
  });
});
