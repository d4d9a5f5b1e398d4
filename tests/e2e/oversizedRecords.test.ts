// Records far larger than the game writes, in the real window's storage with its own limits:
// a name of 4 MB is offered cut on the settings screen, a game ended under it is filed under
// the cut name instead of overflowing the storage, and 10,000 entries show as the best twenty.
import { describe, expect, it } from 'vitest';
import { waitFor } from '../support/processes';
import { desktopSuite } from './desktopSuite';
import { press, texts, waitForRoute, waitForText } from './screens';

// two million characters: 4 MB as the storage counts them, most of its room for the game
const NAME_CHARS = 2_000_000;
const SHOWN = `${'N'.repeat(99)}…`;

describe('oversized records in the real window', () => {
  const suite = desktopSuite({ launch: true, route: 'index' });

  it('a stored name of 4 MB: offered cut, and a game ended under it is filed under the cut name', async () => {
    const { session } = suite.game;
    await session.execute("localStorage.setItem('rw2_settings', JSON.stringify({ name: 'N'.repeat(arguments[0]) }));", NAME_CHARS);
    await press(session, '⚙️ Einstellungen');
    await waitForRoute(session, 'settings');
    const field = await waitFor('the stored name in the field', () =>
      session.execute<string>("return document.querySelector('.settings .input').value;").then((value) => value || undefined),
    );
    expect(field).toBe(SHOWN);
    await press(session, 'Go back');
    await waitForRoute(session, 'index');

    await press(session, '▶ Spielen');
    await waitForText(session, '.prompt', (prompt) => prompt !== '');
    await press(session, '🏁 Spiel beenden (Highscore speichern)');
    await waitForRoute(session, 'highscore');
    // the list is read from the storage after the screen shows
    await waitForText(session, '.row .name', (name) => name !== '');
    expect(await texts(session, '.row .name')).toEqual([SHOWN]);
    expect(await session.execute<number>("return localStorage.getItem('rw2_settings').length;")).toBe(NAME_CHARS + 11);
    await press(session, 'Go back');
    await waitForRoute(session, 'game');
    await press(session, 'Go back');
    await waitForRoute(session, 'index');
  });

  it('10,000 stored entries: the highscores show the best twenty', async () => {
    const { session } = suite.game;
    await session.execute(`localStorage.setItem('rw2_highscores', JSON.stringify(Array.from({ length: 10000 }, (_, i) =>
      ({ name: 'P' + i, score: i, date: '2026-12-16', direction: 'DE→EN', category: 'Alle' }))));`);
    await press(session, '🏆 Highscores');
    await waitForRoute(session, 'highscore');
    await waitForText(session, '.row .name', (name) => name === 'P9999');
    expect(await texts(session, '.row .name')).toEqual(Array.from({ length: 20 }, (_, i) => `P${9999 - i}`));
  });
});
