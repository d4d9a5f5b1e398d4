// One player's evening in the real window: name saved, rounds lost and won by keyboard,
// a selection stored, the game ended into the highscores, and all of it still there after
// the program has been closed and started again in the same HOME.
import { existsSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { LETTERS, toUpper, WORDS } from '../../rules';
import { desktopSuite } from './desktopSuite';
import { waitFor } from '../support/processes';
import { findButton, press, shownScreen, steerDrawsToFirst, textOf, texts, waitForRoute, waitForText } from './screens';
import { KEYS, type WebDriverSession } from './webdriver';

/** With every draw steered to index 0, the round's pair is the first entry of the pool. */
function firstPair(category: string, direction: 'DE→EN' | 'EN→DE') {
  const entry = WORDS.find((word) => category === 'Alle' || word.cat === category)!;
  return direction === 'DE→EN' ? { prompt: entry.de, answer: entry.en } : { prompt: entry.en, answer: entry.de };
}

/** The keys a player types to reveal `answer`, each letter once, in lower case. */
function keysFor(answer: string): string[] {
  const letters = [...new Set([...toUpper(answer)].filter((c) => LETTERS.has(c)))];
  return letters.map((c) => c.toLowerCase());
}

function lettersNotIn(answer: string, count: number): string[] {
  const used = new Set(toUpper(answer));
  return [...'QWRTZXYVJPFGHLMNSC'].filter((c) => !used.has(c)).slice(0, count).map((c) => c.toLowerCase());
}

const PLAYER = 'Sigrún Ásgeirsdóttir';
const scoreLine = (score: number, fails: number, max: number) => `Score: ${score} · Fehler: ${fails}/${max} (Hint kostet 1 Leben)`;

async function choicesHighlighted(session: WebDriverSession): Promise<string[]> {
  return texts(session, '.choiceActive');
}

describe('a whole evening at the game', () => {
  const suite = desktopSuite({ launch: true });

  it('opens on the home screen without a header bar', async () => {
    const shown = await waitForRoute(suite.game.session, 'index');
    expect(shown).toEqual({ route: 'index', headerTitle: null, hasBackControl: false });
    expect(await textOf(suite.game.session, '.title')).toBe('Rabenwort 2.0');
    expect(new URL(await suite.game.session.currentUrl()).pathname).toBe('/');
    expect(await suite.game.session.windowHandles()).toHaveLength(1);
  });

  it('saves the player name on the settings screen', async () => {
    const { session } = suite.game;
    await press(session, '⚙️ Einstellungen');
    expect(await waitForRoute(session, 'settings')).toMatchObject({ headerTitle: 'Einstellungen', hasBackControl: true });
    const field = await session.findElements('.settings .input');
    expect(field).toHaveLength(1);
    await session.typeInto(field[0]!, PLAYER);
    await press(session, '💾 Speichern');
    expect(await waitForText(session, '[role=dialog] .title', (t) => t === 'Gespeichert')).toBe('Gespeichert');
    expect(await textOf(session, '[role=dialog] .text')).toBe('Dein Name wird in die Highscores übernommen.');
    await press(session, 'OK');
    await press(session, 'Go back');
    await waitForRoute(session, 'index');
  });

  it('loses a round and then wins one, typed on the physical keyboard', async () => {
    const { session } = suite.game;
    await steerDrawsToFirst(session);
    await press(session, '▶ Spielen');
    expect(await waitForRoute(session, 'game')).toMatchObject({ headerTitle: 'Spiel', hasBackControl: true });
    const pair = firstPair('Alle', 'DE→EN');
    await waitForText(session, '.prompt', (t) => t === pair.prompt.trim(), 'the first prompt');
    expect(await choicesHighlighted(session)).toEqual(['DE→EN', 'Alle', '6']);
    expect(await textOf(session, '.scoreLine')).toBe(scoreLine(0, 0, 6));
    await expectInWindow(session, '.answer');

    await session.pressKeys(...lettersNotIn(pair.answer, 6));
    expect(await waitForText(session, '.overlay .headline', (t) => t === 'VERLOREN')).toBe('VERLOREN');
    await expectInWindow(session, '.overlay .resultCard');
    expect(await textOf(session, '.overlay .solutionWord')).toBe(toUpper(pair.answer));
    expect(await textOf(session, '.scoreLine')).toBe(scoreLine(0, 6, 6));
    // a letter after the end is ignored; Enter starts the next round
    const maskedAtEnd = await textOf(session, '.answer');
    await session.pressKeys(keysFor(pair.answer)[0]!);
    expect(await textOf(session, '.answer')).toBe(maskedAtEnd);
    expect(await textOf(session, '.overlay .headline')).toBe('VERLOREN');
    await session.pressKeys(KEYS.enter);
    await waitForText(session, '.scoreLine', (t) => t === scoreLine(0, 0, 6), 'a fresh round');
    expect(await texts(session, '.overlay')).toEqual([]);

    await session.pressKeys(...keysFor(pair.answer));
    expect(await waitForText(session, '.overlay .headline', (t) => t === 'GESCHAFFT!')).toBe('GESCHAFFT!');
    expect(await textOf(session, '.scoreLine')).toBe(scoreLine(100, 0, 6));
    expect(await textOf(session, '.answer')).not.toContain('_');
  });

  it('stores a selection and plays on with it', async () => {
    const { session } = suite.game;
    await press(session, 'EN→DE');
    await press(session, 'Tiere');
    await press(session, '3');
    const pair = firstPair('Tiere', 'EN→DE');
    await waitForText(session, '.prompt', (t) => t === pair.prompt, 'an animal prompt');
    await waitForText(session, '.scoreLine', (t) => t === scoreLine(100, 0, 3), 'the score line with 3 as maximum');
    expect(await choicesHighlighted(session)).toEqual(['EN→DE', 'Tiere', '3']);
    expect(await texts(session, '.overlay')).toEqual([]);
  });

  it('ends the game into the highscores and returns to the same game', async () => {
    const { session } = suite.game;
    await press(session, '🏁 Spiel beenden (Highscore speichern)');
    expect(await waitForRoute(session, 'highscore')).toMatchObject({ headerTitle: 'Highscores', hasBackControl: true });
    await waitForText(session, '.row', (t) => t.length > 0, 'a highscore row');
    expect(await highscoreRows(session)).toEqual([['1.', PLAYER, '100', today(), 'EN→DE', 'Tiere']]);

    await press(session, 'Go back');
    await waitForRoute(session, 'game');
    expect(await textOf(session, '.scoreLine')).toBe(scoreLine(100, 0, 3));
    expect(await textOf(session, '.prompt')).toBe(firstPair('Tiere', 'EN→DE').prompt);
  });

  it('keeps name, settings and highscores when closed and started again', async () => {
    expect(await suite.game.quit()).toBe(0);
    expect(suite.game.alive()).toBe(false);
    expect(existsSync(suite.desktop.home.profileDir)).toBe(true);

    suite.game = await suite.desktop.launch();
    const { session } = suite.game;
    expect(await waitForRoute(session, 'index')).toMatchObject({ headerTitle: null });

    await press(session, '⚙️ Einstellungen');
    await waitForRoute(session, 'settings');
    await waitFor('the stored name in the field', async () => ((await fieldValue(session)) === PLAYER ? true : undefined));
    await press(session, 'Go back');

    await press(session, '🏆 Highscores');
    await waitForRoute(session, 'highscore');
    await waitForText(session, '.row', (t) => t.length > 0, 'a highscore row');
    expect(await highscoreRows(session)).toEqual([['1.', PLAYER, '100', today(), 'EN→DE', 'Tiere']]);
    await press(session, 'Go back');

    await press(session, '▶ Spielen');
    await waitForRoute(session, 'game');
    await waitForText(session, '.scoreLine', (t) => t.endsWith('/3 (Hint kostet 1 Leben)'), 'the stored maximum');
    expect(await choicesHighlighted(session)).toEqual(['EN→DE', 'Tiere', '3']);
    expect(await shownScreen(session)).toMatchObject({ route: 'game' });
    expect(await findButton(session, '🔇 Sound aus')).toBeTruthy();
  });
});

/** The element lies whole in the 900 × 600 client area, below the header bar, and nothing covers it. */
async function expectInWindow(session: WebDriverSession, css: string): Promise<void> {
  const place = await session.execute<{ box: number[]; area: number[]; onTop: boolean }>(
    `const top = [...document.querySelectorAll('.stack-entry')].pop();
    const r = top.querySelector(arguments[0]).getBoundingClientRect();
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return {
      box: [r.left, r.top, r.right, r.bottom],
      area: [0, top.querySelector('.header').getBoundingClientRect().bottom, window.innerWidth, window.innerHeight],
      onTop: !!hit && top.querySelector(arguments[0]).contains(hit),
    };`,
    css,
  );
  const [left, top, right, bottom] = place.box;
  const [areaLeft, areaTop, areaRight, areaBottom] = place.area;
  expect([areaLeft, areaTop, areaRight, areaBottom], 'the client area below the header').toEqual([0, 64, 900, 600]);
  expect(left, `${css} left`).toBeGreaterThanOrEqual(areaLeft!);
  expect(top, `${css} top`).toBeGreaterThanOrEqual(areaTop!);
  expect(right, `${css} right`).toBeLessThanOrEqual(areaRight!);
  expect(bottom, `${css} bottom`).toBeLessThanOrEqual(areaBottom!);
  expect(place.onTop, `${css} drawn on top`).toBe(true);
}

function today(): string {
  return new Date().toISOString().slice(0, 10);
}

async function highscoreRows(session: WebDriverSession): Promise<string[][]> {
  return session.execute<string[][]>(`
    const top = [...document.querySelectorAll('.stack-entry')].pop();
    return [...top.querySelectorAll('.row')].map((row) => [...row.children].map((cell) => cell.textContent.trim()));`);
}

async function fieldValue(session: WebDriverSession): Promise<string> {
  return session.execute<string>("return document.querySelector('.settings input').value");
}
