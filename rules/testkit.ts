// Helpers for the rules' tests: fixed random draws and games started on a chosen answer.
import { createGame, startRound } from './engine';
import { setRandomSource } from './random';
import type { GameSettings, GameState } from './types';
import { DEFAULT_SETTINGS } from './gameChoices';
import { WORDS } from './words';

/** Makes the next draws return these values in order; one draw too many fails the test. */
export function fixDraws(...values: number[]): void {
  const queue = [...values];
  setRandomSource(() => {
    const next = queue.shift();
    if (next === undefined) throw new Error('unexpected random draw');
    return next;
  });
}

/** The draw that picks the element at `index` of a list of `size`. */
export function drawFor(index: number, size: number): number {
  return (index + 0.5) / size;
}

/**
 * Starts a game whose round asks for `answer`: the German side in "EN→DE"
 * (the default here), the English side in "DE→EN".
 */
export function startOn(answer: string, settings: Partial<GameSettings> = {}): GameState {
  const direction = settings.direction ?? 'EN→DE';
  const englishAsked = direction === 'DE→EN' || direction === '🎧 Hören';
  const entry = WORDS.find((word) => (englishAsked ? word.en : word.de) === answer);
  if (!entry) throw new Error(`no entry answers ${JSON.stringify(answer)}`);
  const pool = WORDS.filter((word) => word.cat === entry.cat);
  const state = createGame({ ...DEFAULT_SETTINGS, ...settings, direction, category: entry.cat });
  fixDraws(drawFor(pool.indexOf(entry), pool.length));
  startRound(state);
  if (state.round.answer !== answer) throw new Error(`drew ${JSON.stringify(state.round.answer)}`);
  return state;
}
