// What the selectors of the game screen offer, and what a setting means when none is stored.
import type { GameSettings } from './types';
import { ALL_CATEGORIES_CHOICE, ALL_DIRECTIONS } from './vocabulary';

/** The maxima of mistakes a player can choose. */
export const MAX_FAILS_CHOICES: readonly number[] = Object.freeze([2, 3, 4, 5, 6, 7]);

export const DEFAULT_SETTINGS: Readonly<GameSettings> = Object.freeze({
  name: '',
  direction: ALL_DIRECTIONS[0]!,
  category: ALL_CATEGORIES_CHOICE,
  maxFails: 6,
});
