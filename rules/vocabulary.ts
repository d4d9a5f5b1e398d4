// Directions, category choices and the draw of a random pair from the table.
import { germanOrder } from './germanOrder';
import { randomIndex } from './random';
import type { Direction, PairOrigin, VocabularyPair, WordEntry, WordList, WordPair } from './types';
import { WORDS } from './words';

/** The choice that stands for every category; no entry of the table carries it. */
export const ALL_CATEGORIES_CHOICE = 'Alle';

/** The direction in which the English word is heard, not shown, and written down. */
export const LISTENING: Direction = '🎧 Hören';

export const ALL_DIRECTIONS: readonly Direction[] = Object.freeze(['DE→EN', 'EN→DE', LISTENING] as const);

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
 * Draws one entry of the category (all entries for "Alle", an empty or missing category; the
 * pairs of the own list of that name), with the category or list it belongs to; undefined
 * when neither the table nor an own list holds the category.
 */
export function drawEntry(category?: string, ownLists: readonly WordList[] = []): PairOrigin | undefined {
  const pool = poolOf(category, ownLists);
  // Always consume one draw, whether or not the pool has entries.
  const entry = pool[randomIndex(Math.max(1, pool.length))];
  if (!entry) return undefined;
  return { source: 'cat' in entry ? (entry as WordEntry).cat : category!, de: entry.de, en: entry.en };
}

/**
 * The pair as asked: "DE→EN" asks for the English side, listening for the English side it
 * speaks (the prompt is heard, not shown), anything else for the German side.
 */
export function orient(entry: VocabularyPair | undefined, direction?: string): WordPair {
  if (!entry) return { prompt: EMPTY_POOL_TEXT, answer: EMPTY_POOL_TEXT };
  if (direction === LISTENING) return { prompt: entry.en, answer: entry.en };
  return direction === 'DE→EN' ? { prompt: entry.de, answer: entry.en } : { prompt: entry.en, answer: entry.de };
}

/**
 * Draws one entry of the category and orients it. A category that neither the table nor an
 * own list holds gives "—" for both texts.
 */
export function getRandomPair(category?: string, direction?: string, ownLists: readonly WordList[] = []): WordPair {
  return orient(drawEntry(category, ownLists), direction);
}
