// An own word list in the real window: pasted on the settings screen, played to a win on the
// game screen, and the game's score found in the highscores under the list's name.
import { describe, expect, it } from 'vitest';
import { LETTERS, toUpper } from '../../rules';
import { desktopSuite } from './desktopSuite';
import { press, steerDrawsToFirst, textOf, texts, waitForRoute, waitForText } from './screens';
import { KEYS, type WebDriverSession } from './webdriver';

const LIST_NAME = 'Englisch 5a';
// typed line by line; the first pair is the one every draw steered to index 0 asks for
const LINES = ['Deutsch;Englisch', 'die Straße;street', 'heiß;hot', 'das Café;café'];
const FIRST = { de: 'die Straße', en: 'street' };

async function typeIntoField(session: WebDriverSession, css: string, text: string): Promise<void> {
  const [field] = await session.findElements(css);
  if (!field) throw new Error(`no field ${css}`);
  await session.typeInto(field, text);
}

describe('an own word list in the window', () => {
  const suite = desktopSuite({ launch: true });

  it('is pasted and saved on the settings screen, its bad line shown with the reason', async () => {
    const { session } = suite.game;
    await waitForRoute(session, 'index');
    await press(session, '⚙️ Einstellungen');
    await waitForRoute(session, 'settings');
    await typeIntoField(session, '.wordLists input.listName', LIST_NAME);
    // Enter in the field starts a new line
    await typeIntoField(session, '.wordLists textarea', LINES.join(KEYS.enter));
    expect(await waitForText(session, '.wordLists .takenCount', (t) => t === '2 Paare werden übernommen.')).toBeTruthy();
    expect(await texts(session, '.wordLists .rejectedLine')).toEqual([
      'Zeile 4: „das Café;café“ – „é“ in „das Café“ gibt es auf der Tastatur des Spiels nicht',
    ]);
    await press(session, '💾 Liste speichern');
    await waitForText(session, '[role=dialog] .title', (t) => t === 'Gespeichert');
    await press(session, 'OK');
    await waitForText(session, '.wordLists .savedList .listName', (t) => t === LIST_NAME);
    await press(session, 'Go back');
    await waitForRoute(session, 'index');
  });

  it('plays a round from the list to a win and files the score under its name', async () => {
    const { session } = suite.game;
    await steerDrawsToFirst(session);
    await press(session, '▶ Spielen');
    await waitForRoute(session, 'game');
    await waitForText(session, '.prompt', (t) => t !== '', 'the first prompt');
    await press(session, LIST_NAME);
    await waitForText(session, '.prompt', (t) => t === FIRST.de, 'a prompt from the list');
    expect(await texts(session, '.choiceActive')).toEqual(['DE→EN', LIST_NAME, '6']);

    const letters = [...new Set([...toUpper(FIRST.en)].filter((c) => LETTERS.has(c)))];
    await session.pressKeys(...letters.map((c) => c.toLowerCase()));
    expect(await waitForText(session, '.overlay .headline', (t) => t === 'GESCHAFFT!')).toBe('GESCHAFFT!');
    expect(await textOf(session, '.scoreLine')).toMatch(/^Score: 100 /);
    await session.pressKeys(KEYS.enter);
    await waitForText(session, '.scoreLine', (t) => t.startsWith('Score: 100 · Fehler: 0/6'), 'the next round');

    await press(session, '🏁 Spiel beenden (Highscore speichern)');
    await waitForRoute(session, 'highscore');
    await waitForText(session, '.row', (t) => t.length > 0, 'a highscore row');
    const rows = await session.execute<string[][]>(`
      const top = [...document.querySelectorAll('.stack-entry')].pop();
      return [...top.querySelectorAll('.row')].map((row) => [...row.children].map((cell) => cell.textContent.trim()));`);
    expect(rows).toEqual([['1.', 'Unbekannt', '100', new Date().toISOString().slice(0, 10), 'DE→EN', LIST_NAME]]);
  });
});
