// What the remembered rounds say about a learner: for each direction apart, per category and
// own list, and the pairs missed most often. "Wiederholen" plays one direction at a time, so a
// pair due in one direction is counted as due in that one only.
import { germanOrder } from './germanOrder';
import { isLearned, playablePairs, type PairMemory } from './progress';
import type { Direction, PairOrigin, WordList } from './types';
import { ALL_CATEGORIES_CHOICE, ALL_DIRECTIONS, categoryChoices, LISTENING } from './vocabulary';

export interface ProgressCounts {
  /** pairs played at least once in this direction */
  met: number;
  /** pairs learned in this direction */
  learned: number;
  /** pairs due now in this direction */
  due: number;
}

export interface CategoryProgress extends ProgressCounts {
  name: string;
}

export interface DirectionProgress {
  direction: Direction;
  total: ProgressCounts;
  /** the built-in categories in their choice order, then the own lists; only those with a pair met */
  categories: CategoryProgress[];
}

export interface MissedPair extends PairOrigin {
  /** lost rounds in both directions together */
  misses: number;
}

export interface ProgressOverview {
  /**
   * the two written directions, in the order the game offers them, also one with nothing met;
   * after them listening, once something was played by listening
   */
  directions: DirectionProgress[];
  /** at most ten, the most often missed first */
  mostMissed: MissedPair[];
}

export const MOST_MISSED_COUNT = 10;

export const EMPTY_OVERVIEW: ProgressOverview = Object.freeze({
  directions: ALL_DIRECTIONS.filter((direction) => direction !== LISTENING).map((direction) => ({
    direction,
    total: { met: 0, learned: 0, due: 0 },
    categories: [],
  })),
  mostMissed: [],
});

/** Nothing was played in either direction. */
export const isEmptyOverview = (overview: ProgressOverview) => overview.directions.every((part) => part.total.met === 0);

const pairId = (pair: PairOrigin) => `${pair.source}\u0000${pair.de}\u0000${pair.en}`;

export function progressOverview(memories: readonly PairMemory[], ownLists: readonly WordList[], now: Date): ProgressOverview {
  const playable = playablePairs(ownLists);
  const kept = memories.filter(playable);
  const names = [...categoryChoices.filter((choice) => choice !== ALL_CATEGORIES_CHOICE), ...ownLists.map((list) => list.name)];
  const count = (list: PairMemory[]): ProgressCounts => ({
    met: list.length,
    learned: list.filter(isLearned).length,
    due: list.filter((memory) => memory.due <= now.getTime()).length,
  });
  const directions = ALL_DIRECTIONS.map((direction) => {
    const mine = kept.filter((memory) => memory.direction === direction);
    const categories = names
      .map((name) => ({ name, ...count(mine.filter((memory) => memory.source === name)) }))
      .filter((category) => category.met > 0);
    return { direction, total: count(mine), categories };
  }).filter((part) => part.direction !== LISTENING || part.total.met > 0);

  const missed = new Map<string, MissedPair>();
  for (const memory of kept) {
    if (memory.misses === 0) continue;
    const id = pairId(memory);
    const pair = missed.get(id) ?? { source: memory.source, de: memory.de, en: memory.en, misses: 0 };
    pair.misses += memory.misses;
    missed.set(id, pair);
  }
  const mostMissed = [...missed.values()]
    .sort((a, b) => b.misses - a.misses || germanOrder.compare(a.de, b.de))
    .slice(0, MOST_MISSED_COUNT);
  return { directions, mostMissed };
}
