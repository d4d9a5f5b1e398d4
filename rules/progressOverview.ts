// What the remembered rounds say about a learner: per category and own list, and the pairs
// missed most often. A pair counts once, whichever directions it was played in.
import { germanOrder } from './germanOrder';
import { isLearned, playablePairs, type PairMemory } from './progress';
import type { PairOrigin, WordList } from './types';
import { ALL_CATEGORIES_CHOICE, categoryChoices } from './vocabulary';

export interface ProgressCounts {
  /** pairs played at least once */
  met: number;
  /** pairs learned in every direction they were played in */
  learned: number;
  /** pairs due now in at least one direction */
  due: number;
}

export interface CategoryProgress extends ProgressCounts {
  name: string;
}

export interface MissedPair extends PairOrigin {
  misses: number;
}

export interface ProgressOverview {
  total: ProgressCounts;
  /** the built-in categories in their choice order, then the own lists; only those with a pair met */
  categories: CategoryProgress[];
  /** at most ten, the most often missed first */
  mostMissed: MissedPair[];
}

export const MOST_MISSED_COUNT = 10;

interface PairSummary extends MissedPair {
  learned: boolean;
  due: boolean;
}

export function progressOverview(memories: readonly PairMemory[], ownLists: readonly WordList[], now: Date): ProgressOverview {
  const playable = playablePairs(ownLists);
  const pairs = new Map<string, PairSummary>();
  for (const memory of memories) {
    if (!playable(memory)) continue;
    const id = `${memory.source}\u0000${memory.de}\u0000${memory.en}`;
    const pair = pairs.get(id) ?? { source: memory.source, de: memory.de, en: memory.en, misses: 0, learned: true, due: false };
    pair.misses += memory.misses;
    pair.learned &&= isLearned(memory);
    pair.due ||= memory.due <= now.getTime();
    pairs.set(id, pair);
  }
  const count = (list: PairSummary[]): ProgressCounts => ({
    met: list.length,
    learned: list.filter((pair) => pair.learned).length,
    due: list.filter((pair) => pair.due).length,
  });
  const all = [...pairs.values()];
  const names = [...categoryChoices.filter((choice) => choice !== ALL_CATEGORIES_CHOICE), ...ownLists.map((list) => list.name)];
  const categories = names
    .map((name) => ({ name, ...count(all.filter((pair) => pair.source === name)) }))
    .filter((category) => category.met > 0);
  const mostMissed = all
    .filter((pair) => pair.misses > 0)
    .sort((a, b) => b.misses - a.misses || germanOrder.compare(a.de, b.de))
    .slice(0, MOST_MISSED_COUNT)
    .map(({ source, de, en, misses }) => ({ source, de, en, misses }));
  return { total: count(all), categories, mostMissed };
}
