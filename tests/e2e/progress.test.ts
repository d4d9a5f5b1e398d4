// What the game learns, in the real window: a word lost is offered by "📚 Wiederholen" at once, and
// the Lernstand export is saved by the program as a download. WebDriver cannot drive the save
// dialog, so the test build takes downloads into the folder RW2_DOWNLOAD_FOLDER names.
import { existsSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { waitFor } from '../support/processes';
import { desktopSuite } from './desktopSuite';
import { press, steerDrawsToFirst, texts, waitForRoute, waitForText } from './screens';
import { findWindow, pressKey } from './xwindow';

// the export is named after the player (none named here) and the day where the player is
const localDay = () => {
  const now = new Date();
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
};
const exportName = () => `Lernstand_Spieler ohne Namen_${localDay()}.csv`;

describe('learning in the window', () => {
  let downloads = '';
  const suite = desktopSuite({
    launch: true,
    environment: (home) => {
      downloads = join(home.path, 'Downloads-test');
      mkdirSync(downloads, { recursive: true });
      return { ...home.env, RW2_DOWNLOAD_FOLDER: downloads };
    },
  });

  it('offers a lost word under "📚 Wiederholen" as soon as its round ends', async () => {
    const { session } = suite.game;
    await waitForRoute(session, 'index');
    await steerDrawsToFirst(session);
    await press(session, '▶ Spielen');
    await waitForRoute(session, 'game');
    await waitForText(session, '.prompt', (t) => t === 'das Buch', 'the first prompt');
    await session.pressKeys('q', 'j', 'x', 'p', 'f', 'v');
    await waitForText(session, '.headline', (t) => t === 'VERLOREN');

    await press(session, 'Tiere');
    await waitForText(session, '.prompt', (t) => t === 'die Katze', 'a prompt from "Tiere"');
    await press(session, '📚 Wiederholen');
    await waitForText(session, '.prompt', (t) => t === 'das Buch', 'the lost word again');
    expect(await texts(session, '.choiceActive')).toEqual(['DE→EN', '📚 Wiederholen', '6']);
  });

  it('saves the Lernstand export as a file through the program', async () => {
    const { session } = suite.game;
    await press(session, 'Go back');
    await waitForRoute(session, 'index');
    await press(session, '📈 Lernstand');
    await waitForRoute(session, 'progress');
    await waitForText(session, '.total', (t) => t === '1 Paar gesehen · 0 gelernt · 1 jetzt fällig');
    await press(session, '📤 Lernstand exportieren');

    const file = join(downloads, exportName());
    const text = await waitFor('the saved export', () => {
      if (!existsSync(file)) return undefined;
      const bytes = readFileSync(file);
      // complete once its last line has arrived
      return bytes.toString('utf8').endsWith('das Buch;book;Schule;1\r\n') ? bytes.toString('utf8') : undefined;
    }, 30_000);
    expect(
      text.startsWith(
        `\uFEFFDatum\r\n${localDay()}\r\n\r\nSpieler;Richtung;Kategorie;Paare gesehen;Paare gelernt;Paare jetzt fällig\r\n` +
          'Spieler ohne Namen;DE→EN;Gesamt;1;0;1\r\nSpieler ohne Namen;DE→EN;Schule;1;0;1\r\n',
      ),
    ).toBe(true);
    // the program stays on the screen: the download opened no page and no window
    expect(await session.windowHandles()).toHaveLength(1);
    expect(new URL(await session.currentUrl()).pathname).toBe('/progress');
  });

  it('saves any file the page made rather than showing it, and stays when its address is dead', async () => {
    const { session } = suite.game;
    const made = (html: string, revoke: boolean) =>
      session.execute<string>(
        `const address = URL.createObjectURL(new Blob([arguments[0]], { type: 'text/html' }));
        if (arguments[1]) URL.revokeObjectURL(address);
        return address;`,
        html,
        revoke,
      );
    const stillTheGame = async () => {
      expect(new URL(await session.currentUrl()).pathname).toBe('/progress');
      expect(await session.execute<boolean>("return !!document.querySelector('.stack-entry')")).toBe(true);
    };
    // the driver's navigation returns once the view has decided and loaded (or failed)
    await session.navigate(await made('<title>fremd</title>', true)).catch(() => undefined);
    await stillTheGame();
    await session.navigate(await made('<title>fremd</title>', false)).catch(() => undefined);
    await waitFor('the page\'s file saved', () => (readdirSync(downloads).some((name) => name !== exportName() && readFileSync(join(downloads, name), 'utf8') === '<title>fremd</title>') ? true : undefined), 30_000);
    await stillTheGame();
  });
});

describe('the export in the desktop\'s save dialog', () => {
  const suite = desktopSuite({ launch: true });

  it('offers the export, named after player and day, in the player\'s folder and saves it there on Enter', async () => {
    const { session } = suite.game;
    await waitForRoute(session, 'index');
    await press(session, '📈 Lernstand');
    await waitForRoute(session, 'progress');
    await press(session, '📤 Lernstand exportieren');
    await waitFor('the save dialog', () => findWindow(suite.desktop.display.name, 'Speichern unter')?.viewable || undefined, 30_000);
    // the file name field has the focus, with the suggested name filled in
    expect(pressKey(suite.desktop.display.name, 'Speichern unter', 'Return')).toBe(true);
    const file = join(suite.desktop.home.path, exportName());
    const text = await waitFor('the saved export', () => {
      if (!existsSync(file)) return undefined;
      const saved = readFileSync(file, 'utf8');
      return saved.endsWith('Verpasst\r\n') ? saved : undefined;
    }, 30_000);
    expect(text).toBe(
      `\uFEFFDatum\r\n${localDay()}\r\n\r\nSpieler;Richtung;Kategorie;Paare gesehen;Paare gelernt;Paare jetzt fällig\r\n\r\nSpieler;Deutsch;Englisch;Kategorie;Verpasst\r\n`,
    );
    await waitFor('the dialog to close', () => (findWindow(suite.desktop.display.name, 'Speichern unter')?.viewable ? undefined : true), 30_000);
    // once the dialog has gone, the page says where the file went, as far as it can know
    await waitForText(session, '[role="dialog"] .title', (t) => t === 'Lernstand exportiert');
  });
});
