import { afterEach, describe, expect, it } from 'vitest';
import { createGame, DEFAULT_SETTINGS, guessLetter, setRandomSource, takeHint, type GameState } from '../../../rules';
import { startOn } from '../../../rules/testkit';
import { announcement } from './announcement';

afterEach(() => setRandomSource());

describe('announcement', () => {
  const cases: [string, () => GameState, string][] = [
    ['nothing before the first round', () => createGame({ ...DEFAULT_SETTINGS }), ''],
    [
      'a fresh round: the prompt, then the word with its shown characters',
      () => startOn('geht´s dir gut ?', { maxFails: 4 }),
      'Übersetze: are you OK ?. Wort: Lücke Lücke Lücke Lücke ´ Lücke, Lücke Lücke Lücke, Lücke Lücke Lücke, ?. Fehler: 0 von 4.',
    ],
    [
      'a fresh round heard, not shown: what to do, never the word',
      () => startOn('hot', { direction: '🎧 Hören' }),
      'Hör zu und schreib das englische Wort. Wort: Lücke Lücke Lücke. Fehler: 0 von 6.',
    ],
    [
      'after a guess: the word and the mistakes, the prompt no more',
      () => {
        const state = startOn('heiß');
        guessLetter(state, 'ß');
        guessLetter(state, 'x');
        return state;
      },
      'Wort: Lücke Lücke Lücke ß. Fehler: 1 von 6.',
    ],
    [
      'after a hint as the first move',
      () => {
        const state = startOn('heiß');
        setRandomSource(() => 0);
        takeHint(state);
        return state;
      },
      'Wort: H Lücke Lücke Lücke. Fehler: 1 von 6.',
    ],
    [
      'a won round',
      () => {
        const state = startOn('heiß');
        for (const letter of 'heiß') guessLetter(state, letter);
        return state;
      },
      'Geschafft! Das gesuchte Wort war: HEIß',
    ],
    [
      'a lost round',
      () => {
        const state = startOn('heiß', { maxFails: 2 });
        for (const letter of 'xy') guessLetter(state, letter);
        return state;
      },
      'Verloren. Das gesuchte Wort war: HEIß',
    ],
  ];

  for (const [what, state, expected] of cases) {
    it(what, () => expect(announcement(state())).toBe(expected));
  }
});
