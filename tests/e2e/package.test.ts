// The Debian package: its control data and contents, lintian's verdict, and the program
// extracted from it starting under Xvfb and closing with exit code 0.
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { ROOT } from '../support/paths';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeHome, start, startXvfb, stopTree, waitFor, type Display, type Home } from '../support/processes';
import { closeWindow, findWindow, meanColour } from './xwindow';

const DEB_DIR = join(ROOT, 'build/deb');
const TITLE = 'Rabenwort 2 – Nebelfjord';
const VERSION = (JSON.parse(readFileSync(join(ROOT, 'package.json'), 'utf8')) as { version: string }).version;

function packageFile(): string {
  if (process.env.RW2_DEB) return process.env.RW2_DEB;
  const found = existsSync(DEB_DIR) ? readdirSync(DEB_DIR).filter((f) => /^rabenwort2_.*\.deb$/.test(f)) : [];
  if (found.length !== 1) throw new Error(`expected one rabenwort2 package in ${DEB_DIR}: run scripts/deb.sh`);
  return join(DEB_DIR, found[0]!);
}

const deb = packageFile();

function controlField(info: string, name: string): string | undefined {
  return info.match(new RegExp(`^ ${name}: (.*)$`, 'm'))?.[1];
}

describe('the Debian package', () => {
  it('names the runtime dependencies and describes the game', () => {
    const info = execFileSync('dpkg-deb', ['--info', deb], { encoding: 'utf8' });
    expect(controlField(info, 'Package')).toBe('rabenwort2');
    expect(controlField(info, 'Version')).toBe(VERSION);
    expect(controlField(info, 'Architecture')).toBe(execFileSync('dpkg', ['--print-architecture'], { encoding: 'utf8' }).trim());
    expect(controlField(info, 'Section')).toBe('education');
    expect(controlField(info, 'Maintainer')).toMatch(/^.+ <.+@.+>$/);
    expect(controlField(info, 'Description')).toContain('Galgenmännchen');
    const depends = (controlField(info, 'Depends') ?? '').split(',').map((d) => d.trim().split(' ')[0]);
    for (const needed of [
      'libwebkit2gtk-4.1-0',
      'libgtk-3-0',
      'libbrotli1',
      'gstreamer1.0-plugins-good',
      'fonts-noto-color-emoji',
      'fonts-noto-core',
    ]) {
      expect(depends, needed).toContain(needed);
    }
  });

  it('installs the program, desktop entry, icons, metadata and nothing else', () => {
    const listing = execFileSync('dpkg-deb', ['--contents', deb], { encoding: 'utf8' });
    const files = listing
      .split('\n')
      .filter((line) => line.startsWith('-'))
      .map((line) => line.split(/\s+/).slice(5).join(' '))
      .sort();
    const icons = [16, 32, 64, 128, 256, 512].map((n) => `./usr/share/icons/hicolor/${n}x${n}/apps/rabenwort2.png`);
    expect(files).toEqual(
      [
        './usr/bin/rabenwort2',
        './usr/share/applications/rabenwort2.desktop',
        ...icons,
        './usr/share/metainfo/com.nebelfjord.rabenwort2.metainfo.xml',
        './usr/share/man/man6/rabenwort2.6.gz',
        './usr/share/doc/rabenwort2/changelog.gz',
        './usr/share/doc/rabenwort2/copyright',
      ].sort(),
    );
    expect(listing).toMatch(/^-rwxr-xr-x root\/root .* \.\/usr\/bin\/rabenwort2$/m);
  });

  it('passes lintian without errors', () => {
    const result = spawnSync('lintian', ['--no-tag-display-limit', '--display-info', deb], { encoding: 'utf8' });
    const tags = `${result.stdout}`.split('\n').filter((line) => /^[EWIP]: /.test(line));
    if (tags.length > 0) console.log(`lintian findings:\n${tags.join('\n')}`);
    expect(result.error).toBeUndefined();
    expect(tags.filter((line) => line.startsWith('E: '))).toEqual([]);
  });
});

describe('the program from the package', () => {
  let root: string;
  let display: Display;
  let home: Home;

  beforeAll(async () => {
    root = mkdtempSync(join(tmpdir(), 'rw2-deb-root-'));
    execFileSync('dpkg-deb', ['-x', deb, root]);
    display = await startXvfb();
    home = makeHome(display, 'rw2-deb-home-');
  });
  afterAll(async () => {
    await display?.stop();
    await home?.remove();
    if (root) rmSync(root, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  });

  it('carries AppStream metadata that validates', () => {
    const metainfo = join(root, 'usr/share/metainfo/com.nebelfjord.rabenwort2.metainfo.xml');
    const result = spawnSync('appstreamcli', ['validate', '--no-net', metainfo], { encoding: 'utf8' });
    expect(result.status, `${result.stdout}${result.stderr}`).toBe(0);
  });

  it('opens its 900 × 600 window, paints the home screen and exits 0 when closed', async () => {
    const program = start(join(root, 'usr/bin/rabenwort2'), [], home.env);
    try {
      const window = await waitFor('the game window', () => {
        const found = findWindow(display.name, TITLE);
        return found?.viewable ? found : undefined;
      });
      expect(window).toMatchObject({ width: 900, height: 600 });
      // the home screen is dark; a page that failed to load stays the web view's white
      await waitFor('the dark home screen', () => {
        const mean = meanColour(display.name, TITLE);
        return mean && Math.max(...mean) < 110 ? mean : undefined;
      }, 20_000);
      expect(existsSync(home.profileDir)).toBe(true);

      expect(closeWindow(display.name, TITLE)).toBe(true);
      const code = await Promise.race([program.exited, new Promise<string>((done) => setTimeout(() => done('still running'), 10_000))]);
      expect(code, program.output()).toBe(0);
    } finally {
      await stopTree(program.pid);
    }
  });
});
