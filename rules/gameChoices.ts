// What the selectors of the game screen offer, and what a setting means when none is stored.
import type { GameSettings } from './types';
import { ALL_CATEGORIES_CHOICE, ALL_DIRECTIONS, categoryChoices } from './vocabulary';

/** The maxima of mistakes a player can choose. */
export const MAX_FAILS_CHOICES: readonly number[] = Object.freeze([2, 3, 4, 5, 6, 7]);

export const DEFAULT_SETTINGS: Readonly<GameSettings> = Object.freeze({
  name: '',
  direction: ALL_DIRECTIONS[0]!,
  category: ALL_CATEGORIES_CHOICE,
  maxFails: 6,
});

/**
 * The settings with each direction, category and maximum of mistakes that the game does not
 * offer (the category choices plus the own lists named `ownListNames`) replaced by its
 * default, so that no stored value can leave a round unwinnable or a screen unusable.
 * The name and any further members stay exactly as they are.
 */
export function withOfferedChoices(settings: GameSettings, ownListNames: readonly string[]): GameSettings {
  const offered = <T>(choices: readonly T[], value: unknown, fallback: T): T =>
    choices.includes(value as T) ? (value as T) : fallback;
  return {
    ...settings,
    direction: offered<string>(ALL_DIRECTIONS, settings.direction, DEFAULT_SETTINGS.direction),
    category: offered([...categoryChoices, ...ownListNames], settings.category, DEFAULT_SETTINGS.category),
    maxFails: offered(MAX_FAILS_CHOICES, settings.maxFails, DEFAULT_SETTINGS.maxFails),
  };
}
