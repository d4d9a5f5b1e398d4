// Several children on one computer, in the real window: choosing another player, and after a
// restart the choice and each player's own choices and learning memory are still there.
import { describe, expect, it } from 'vitest';
import { desktopSuite } from './desktopSuite';
import { press, steerDrawsToFirst, submitName, texts, waitForRoute, waitForText } from './screens';

describe('players in the window', () => {
  const suite = desktopSuite({ launch: true, route: 'index' });

  it('plays as Mia, then as Ben, who chooses his own direction and category', async () => {
    const { session } = suite.game;
    await submitName(session, 'Mia');
    await waitForText(session, '[role=dialog] .title', (t) => t === 'Gespeichert');
    await press(session, 'OK');
    await press(session, 'Go back');
    await waitForText(session, '.player', (t) => t === 'Es spielt: Mia', 'Mia named on the home screen');

    await steerDrawsToFirst(session);
    await press(session, '▶ Spielen');
    await waitForText(session, '.prompt', (t) => t === 'das Buch', 'the first prompt');
    await session.pressKeys('q', 'j', 'x', 'p', 'f', 'v');
    await waitForText(session, '.headline', (t) => t === 'VERLOREN');
    await press(session, 'Go back');

    await press(session, '👤 Wer spielt?');
    await waitForRoute(session, 'players');
    const [field] = await session.findElements('.players .addCard input');
    await session.typeInto(field!, 'Ben');
    await press(session, '➕ Hinzufügen');
    await press(session, '👤 Ben');
    await waitForRoute(session, 'index');
    await waitForText(session, '.player', (t) => t === 'Es spielt: Ben', 'Ben named on the home screen');

    await press(session, '▶ Spielen');
    await waitForRoute(session, 'game');
    await press(session, 'EN→DE');
    await press(session, 'Tiere');
    await waitForText(session, '.prompt', (t) => t === 'cat', 'a prompt from "Tiere" in English');
    // none of these is in "DIE KATZE"
    await session.pressKeys('q', 'j', 'x', 'p', 'f', 'v');
    await waitForText(session, '.headline', (t) => t === 'VERLOREN');
  });

  it('after a restart still lets Ben play with his choices, and each player has their own Lernstand', async () => {
    expect(await suite.game.quit()).toBe(0);
    suite.game = await suite.desktop.launch();
    const { session } = suite.game;
    await waitForRoute(session, 'index');
    await waitForText(session, '.player', (t) => t === 'Es spielt: Ben', 'Ben still named after the restart');

    await press(session, '▶ Spielen');
    await waitForRoute(session, 'game');
    await waitForText(session, '.choiceActive', (t) => t === 'EN→DE', "Ben's direction");
    expect(await texts(session, '.choiceActive')).toEqual(['EN→DE', 'Tiere', '6']);
    await press(session, 'Go back');

    await press(session, '📈 Lernstand');
    await waitForText(session, '.countsCard .title', (t) => t === 'Lernstand von Ben');
    await waitForText(session, '[data-direction="EN→DE"] .total', (t) => t === '1 Paar gesehen · 0 gelernt · 1 jetzt fällig');
    expect(await texts(session, '[data-direction="DE→EN"] .total')).toEqual([]);
    expect(await texts(session, '.everyoneCard .row .name')).toEqual(['Mia', 'Ben']);
    await press(session, 'Go back');

    await press(session, '👤 Wer spielt?');
    await press(session, '👤 Mia');
    await waitForText(session, '.player', (t) => t === 'Es spielt: Mia', 'Mia named again');
    await press(session, '📈 Lernstand');
    await waitForText(session, '.countsCard .title', (t) => t === 'Lernstand von Mia');
    await waitForText(session, '[data-direction="DE→EN"] .total', (t) => t === '1 Paar gesehen · 0 gelernt · 1 jetzt fällig');
    expect(await texts(session, '[data-direction="EN→DE"] .total')).toEqual([]);
  });
});
