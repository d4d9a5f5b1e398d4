// Shared set-up of the browser tests: the host's own request handling behind a test-only HTTP
// front (host/tools/test-server, kept up to date by scripts/build-test-server.sh before the
// tests run), and Debian's chromium driven by playwright-core.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import { ROOT } from '../support/paths';
import { start, waitFor } from '../support/processes';

export const ARTIFACTS = resolve(__dirname, '../../test-artifacts');
const TEST_SERVER = process.env.RW2_TEST_SERVER ?? join(ROOT, 'build/test/host/tools/test-server/rw2-test-server');

export interface TestServer {
  url: string;
  close(): Promise<void>;
}

/** Starts the test server on a port it picks itself; `close()` stops it by its PID. */
export async function startServer(): Promise<TestServer> {
  const server = start(TEST_SERVER, [], process.env);
  try {
    const url = await waitFor('the test server to name its origin', () => {
      if (server.child.exitCode !== null) throw new Error(`the test server ended: ${server.output()}`);
      return server.output().match(/^http:\/\/127\.0\.0\.1:\d+$/m)?.[0];
    }, 30_000);
    return { url, close: () => server.stop() };
  } catch (error) {
    await server.stop();
    throw error;
  }
}

const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-default-apps',
  '--autoplay-policy=no-user-gesture-required',
];

export async function launchBrowser(): Promise<Browser> {
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
}

/** A browser context whose profile (and local storage) lives in `userDataDir` across launches. */
export async function launchPersistent(userDataDir: string): Promise<BrowserContext> {
  return chromium.launchPersistentContext(userDataDir, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
    viewport: { width: 900, height: 600 },
  });
}

export function tempDir(prefix: string): { path: string; remove(): void } {
  const path = mkdtempSync(join(tmpdir(), prefix));
  return { path, remove: () => rmSync(path, { recursive: true, force: true }) };
}

/** A fresh page of 900 × 600, like the desktop window. */
export async function openPage(browser: Browser, url: string): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 900, height: 600 } });
  const page = await context.newPage();
  await page.goto(url);
  return page;
}

/** Replaces Math.random in the page by a fixed, repeating sequence (set before any script runs). */
export async function fixRandom(page: Page, values: number[]): Promise<void> {
  await page.addInitScript((seq: number[]) => {
    let i = 0;
    Math.random = () => seq[i++ % seq.length]!;
  }, values);
}

export async function screenshot(page: Page, name: string): Promise<string> {
  mkdirSync(ARTIFACTS, { recursive: true });
  const path = join(ARTIFACTS, `${name}.png`);
  await page.screenshot({ path });
  return path;
}

/** One test server and one browser for a whole test file, started before and closed after it. */
export interface BrowserSuite {
  readonly server: TestServer;
  readonly browser: Browser;
}

export function browserSuite(): BrowserSuite {
  const suite = {} as { server: TestServer; browser: Browser };
  beforeAll(async () => {
    suite.server = await startServer();
    suite.browser = await launchBrowser();
  });
  afterAll(async () => {
    await suite.browser?.close();
    await suite.server?.close();
  });
  return suite;
}

/**
 * Waits until the page has drawn `count` more frames: whatever an input made the page do (a
 * press, a redraw) has happened by then, so a test can see that something did NOT happen.
 */
export async function framesDrawn(page: Page, count = 2): Promise<void> {
  await page.evaluate(
    (left) =>
      new Promise<void>((done) => {
        const next = () => (--left <= 0 ? done() : requestAnimationFrame(next));
        requestAnimationFrame(next);
      }),
    count,
  );
}

/** Makes window.open record its addresses in `window.opened` instead of opening anything. */
export async function recordOpenedLinks(page: Page): Promise<void> {
  await page.addInitScript(() => {
    (window as unknown as { opened: string[] }).opened = [];
    window.open = (url?: string | URL) => {
      (window as unknown as { opened: string[] }).opened.push(String(url));
      return null;
    };
  });
}

/**
 * Waits until the game screen shows its round to the player: the prompt (or exactly `prompt`)
 * is there and drawn visibly (the screen keeps its content hidden until the round is ready).
 */
export async function waitForShownRound(page: Page, prompt?: string): Promise<void> {
  await page.waitForFunction((expected) => {
    const el = document.querySelector('.prompt');
    const text = el?.textContent ?? '';
    return el !== null && (expected === undefined ? text !== '' : text === expected) && getComputedStyle(el).visibility === 'visible';
  }, prompt);
}
