// Shared set-up of the browser tests: a small static server for web-dist/ with the same
// start-page fallback as the desktop host, and Debian's chromium driven by playwright-core.
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';

const DIST = resolve(__dirname, '../../web-dist');
export const ARTIFACTS = resolve(__dirname, '../../test-artifacts');

const TYPES: Record<string, string> = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.json': 'application/json',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.ico': 'image/vnd.microsoft.icon',
  '.mp3': 'audio/mpeg',
};

function isFile(path: string): boolean {
  try {
    return statSync(path).isFile();
  } catch {
    return false;
  }
}

function findFile(urlPath: string): string {
  const path = decodeURIComponent(urlPath.split(/[?#]/)[0]!).replace(/\/$/, '');
  const key = path.split(/[/\\]/).filter((s) => s && s !== '.' && s !== '..').join('/');
  for (const candidate of [key, `${key}.html`, `${key}/index.html`]) {
    if (key && isFile(join(DIST, candidate))) return join(DIST, candidate);
  }
  return join(DIST, 'index.html');
}

export interface StaticServer {
  url: string;
  close(): Promise<void>;
}

export async function startServer(): Promise<StaticServer> {
  if (!isFile(join(DIST, 'index.html'))) throw new Error('web-dist/ is not built: run `npm run build`');
  const server: Server = createServer((req, res) => {
    const file = findFile(req.url ?? '/');
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
    res.end(readFileSync(file));
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}`,
    close: () => new Promise<void>((done) => server.close(() => done())),
  };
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

/** One static server and one browser for a whole test file, started before and closed after it. */
export interface BrowserSuite {
  readonly server: StaticServer;
  readonly browser: Browser;
}

export function browserSuite(): BrowserSuite {
  const suite = {} as { server: StaticServer; browser: Browser };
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
