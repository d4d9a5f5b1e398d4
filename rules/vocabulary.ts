// Directions, category choices and the draw of a random pair from the table.
import { germanOrder } from './germanOrder';
import { randomIndex } from './random';
import type { Direction, VocabularyPair, WordList, WordPair } from './types';
import { WORDS } from './words';

/** The choice that stands for every category; no entry of the table carries it. */
export const ALL_CATEGORIES_CHOICE = 'Alle';

export const ALL_DIRECTIONS: readonly Direction[] = Object.freeze(['DE→EN', 'EN→DE'] as const);

const distinctCategories = [...new Set(WORDS.map((word) => word.cat))];

/** "Alle", then the categories in German order: what the game screen offers. */
export const categoryChoices: readonly string[] = Object.freeze([
  ALL_CATEGORIES_CHOICE,
  ...[...distinctCategories].sort(germanOrder.compare),
]);

/** "Alle", then the categories in plain code-unit order. */
export const ALL_CATEGORIES: readonly string[] = Object.freeze([ALL_CATEGORIES_CHOICE, ...[...distinctCategories].sort()]);

const EMPTY_POOL_TEXT = '—';

function poolOf(category: string | undefined, ownLists: readonly WordList[]): readonly VocabularyPair[] {
  if (!category || category === ALL_CATEGORIES_CHOICE) return WORDS;
  const ownList = ownLists.find((list) => list.name === category);
  return ownList ? ownList.pairs : WORDS.filter((word) => word.cat === category);
}

/**
 * Draws one entry of the category (all entries for "Alle", an empty or missing
 * category; the pairs of the own list of that name) and orients it: "DE→EN" asks for
 * the English side, anything else for the German side. A category that neither the
 * table nor an own list holds gives "—" for both texts.
 */
export function getRandomPair(category?: string, direction?: string, ownLists: readonly WordList[] = []): WordPair {
  const pool = poolOf(category, ownLists);
  // Always consume one draw, whether or not the pool has entries.
  const index = randomIndex(Math.max(1, pool.length));
  const entry = pool[index];
  if (!entry) return { prompt: EMPTY_POOL_TEXT, answer: EMPTY_POOL_TEXT };
  return direction === 'DE→EN' ? { prompt: entry.de, answer: entry.en } : { prompt: entry.en, answer: entry.de };
}
