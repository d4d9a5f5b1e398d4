// Disks that let the player's records down. On a full disk the web view would take a write, say
// nothing and lose it: the game asks the program first, so the player is told that nothing was
// saved, and what was stored before stays. A profile that can only be read is shown as stored
// (name, highscores), with the notice that nothing new is kept. Both on real mounts (root).
import { execFileSync } from 'node:child_process';
import { closeSync, mkdirSync, openSync, rmSync, writeSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { Desktop } from './desktop';
import { waitFor } from '../support/processes';
import { press, storedName, submitName, texts, waitForRoute, waitForText } from './screens';
import type { WebDriverSession } from './webdriver';

const NOTICE = 'Spielstände werden nicht gespeichert';

/** Saves the name on the settings screen and returns the title of the message that follows. */
async function saveName(session: WebDriverSession, name: string): Promise<string> {
  await submitName(session, name);
  const title = await dialogTitle(session);
  await press(session, 'OK');
  return title;
}

/** The title of the message box on the screen, once there is one. */
async function dialogTitle(session: WebDriverSession): Promise<string> {
  return waitFor('a message', async () => {
    const title = await session.execute<string | null>("return document.querySelector('[role=dialog] .title')?.textContent ?? null");
    return title ?? undefined;
  });
}

/** Writes until the file system refuses: the disk is full then. */
function fill(folder: string): void {
  const fd = openSync(join(folder, 'filler'), 'a');
  try {
    for (const size of [1 << 20, 4096, 1]) {
      const chunk = Buffer.alloc(size);
      for (;;) {
        try {
          writeSync(fd, chunk);
        } catch {
          break;
        }
      }
    }
  } finally {
    closeSync(fd);
  }
}

function mount(...args: string[]): void {
  execFileSync('mount', args);
}

function unmount(folder: string): void {
  // lazily: a helper of the program may still hold a file there
  execFileSync('umount', ['-l', folder]);
}

describe('a profile on a full disk', () => {
  let desktop: Desktop;
  let profile: string;

  beforeAll(async () => {
    desktop = await Desktop.open();
    profile = desktop.home.profileDir;
    mkdirSync(profile, { recursive: true });
    mount('-t', 'tmpfs', '-o', 'size=8m', 'rw2-full-disk', profile);
  });
  afterAll(async () => {
    if (profile) unmount(profile);
    await desktop?.close();
  });

  it('says a name was not saved, and keeps the one saved before', async () => {
    let game = await desktop.launch();
    expect(await saveName(game.session, 'Astrid')).toBe('Gespeichert');
    expect(await game.quit()).toBe(0);

    // the disk fills while the game runs
    game = await desktop.launch();
    fill(profile);
    expect(await saveName(game.session, 'Björn')).toBe('Nicht gespeichert');
    expect(await storedName(game.session)).toBe('Astrid');
    expect(await game.quit()).toBe(0);

    // a game started on the full disk shows what is stored and takes nothing new
    fill(profile); // what the ended game let go
    game = await desktop.launch();
    expect(new URL(await game.session.currentUrl()).search).toBe('?storage=readonly');
    expect(await dialogTitle(game.session)).toBe(NOTICE);
    await press(game.session, 'OK');
    expect(await storedName(game.session)).toBe('Astrid');
    expect(await saveName(game.session, 'Björn')).toBe('Nicht gespeichert');
    expect(await game.quit()).toBe(0);

    rmSync(join(profile, 'filler'));
    game = await desktop.launch();
    expect(await storedName(game.session)).toBe('Astrid');
    expect(await game.quit()).toBe(0);
  }, 240_000);
});

describe('a profile that can only be read', () => {
  let desktop: Desktop;
  let profile: string;
  let mounted = false;

  beforeAll(async () => {
    desktop = await Desktop.open();
    profile = desktop.home.profileDir;
  });
  afterAll(async () => {
    if (mounted) unmount(profile);
    await desktop?.close();
  });

  it('shows the stored name and highscores, and says nothing new is kept', async () => {
    let game = await desktop.launch();
    expect(await saveName(game.session, 'Astrid')).toBe('Gespeichert');
    await game.session.execute(
      `localStorage.setItem('rw2_highscores', JSON.stringify([{ name: 'Astrid', score: 300, date: '2026-12-15', direction: 'DE→EN', category: 'Alle' }]));`,
    );
    expect(await game.quit()).toBe(0);

    mount('--bind', profile, profile);
    mounted = true;
    mount('-o', 'remount,bind,ro', profile);
    game = await desktop.launch();
    expect(new URL(await game.session.currentUrl()).search).toBe('?storage=readonly');
    expect(await dialogTitle(game.session)).toBe(NOTICE);
    await press(game.session, 'OK');

    await press(game.session, '🏆 Highscores');
    await waitForRoute(game.session, 'highscore');
    expect(await waitForText(game.session, '.row .name', (t) => t.length > 0)).toBe('Astrid');
    expect(await texts(game.session, '.row .score')).toEqual(['300']);
    await game.session.back();
    await waitForRoute(game.session, 'index');
    await press(game.session, '⚙️ Einstellungen');
    await waitForRoute(game.session, 'settings');
    expect(await game.session.execute<string>("return document.querySelector('.settings input').value")).toBe('Astrid');
    await game.session.back();
    await waitForRoute(game.session, 'index');
    // nothing new is taken, and the player is told so
    expect(await saveName(game.session, 'Björn')).toBe('Nicht gespeichert');
    expect(await game.quit()).toBe(0);
  }, 240_000);
});
