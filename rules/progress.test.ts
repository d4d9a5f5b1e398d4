import { describe, expect, it } from 'vitest';
import {
  afterRound,
  duePairs,
  isLearned,
  nextDue,
  playablePairs,
  PROGRESS_LIMITS,
  ratingOf,
  type PairMemory,
  type RoundRating,
} from './progress';
import { progressOverview } from './progressOverview';
import type { PairOrigin } from './types';

const BUTTERFLY: PairOrigin = { source: 'Tiere', de: 'Schmetterling', en: 'butterfly' };
const COW: PairOrigin = { source: 'Tiere', de: 'Kuh', en: 'cow' };
const HOT: PairOrigin = { source: 'Wetter', de: 'heiß', en: 'hot' };
const MORNING = new Date(2026, 2, 10, 9, 0);
const HOUR = 3_600_000;
const DAY = 24 * HOUR;
const builtInOnly = playablePairs([]);

function played(ratings: [PairOrigin, RoundRating][], start = MORNING, gap = 0): PairMemory[] {
  let memories: PairMemory[] = [];
  ratings.forEach(([origin, rating], i) => {
    memories = afterRound(memories, origin, 'DE→EN', rating, new Date(start.getTime() + i * gap));
  });
  return memories;
}

describe('rating of a finished round', () => {
  it.each([
    ['lose', 6, false, 6, 'again'],
    ['lose', 2, true, 6, 'again'],
    ['win', 0, true, 6, 'hard'],
    ['win', 3, false, 6, 'hard'],
    ['win', 2, false, 5, 'good'],
    ['win', 3, false, 5, 'hard'],
    ['win', 1, false, 2, 'hard'],
    ['win', 1, false, 6, 'good'],
    ['win', 0, false, 6, 'easy'],
  ] as const)('%s with %i mistakes, hint %s, limit %i → %s', (outcome, fails, hinted, limit, rating) => {
    expect(ratingOf(outcome, fails, limit, hinted)).toBe(rating);
  });

  it('rates nothing while the round is being played', () => {
    expect(ratingOf(null, 0, 6, false)).toBeNull();
  });
});

describe('schedule', () => {
  it('brings a pair lost today back today, and is due at once for a new try within minutes', () => {
    const [memory] = played([[BUTTERFLY, 'again']]);
    const due = new Date(memory!.due);
    expect(due.getTime()).toBeGreaterThan(MORNING.getTime());
    expect(due.getTime() - MORNING.getTime()).toBeLessThan(HOUR);
    expect(due.getDate()).toBe(MORNING.getDate());
    expect(memory!.misses).toBe(1);
  });

  it('moves a pair won without a mistake out by days, and further with each success', () => {
    let memories: PairMemory[] = [];
    let now = MORNING;
    const intervals: number[] = [];
    for (let i = 0; i < 3; i++) {
      memories = afterRound(memories, HOT, 'DE→EN', 'easy', now);
      const due = memories[0]!.due;
      intervals.push(due - now.getTime());
      now = new Date(due);
    }
    expect(intervals[0]).toBeGreaterThanOrEqual(DAY);
    expect(intervals[1]).toBeGreaterThan(intervals[0]!);
    expect(intervals[2]).toBeGreaterThan(intervals[1]!);
    expect(memories).toHaveLength(1);
    expect(isLearned(memories[0]!)).toBe(true);
  });

  it('keeps a pair closer after a hard win than after an easy one', () => {
    const hard = played([[COW, 'hard']])[0]!;
    const easy = played([[COW, 'easy']])[0]!;
    expect(hard.due).toBeLessThan(easy.due);
    expect(hard.misses).toBe(0);
  });

  it('remembers each direction of a pair on its own', () => {
    let memories = afterRound([], COW, 'DE→EN', 'again', MORNING);
    memories = afterRound(memories, COW, 'EN→DE', 'easy', MORNING);
    expect(duePairs(memories, 'DE→EN', new Date(MORNING.getTime() + HOUR), builtInOnly)).toHaveLength(1);
    expect(duePairs(memories, 'EN→DE', new Date(MORNING.getTime() + HOUR), builtInOnly)).toHaveLength(0);
  });

  it('keeps the pairs played most recently when the limit is reached', () => {
    const full: PairMemory[] = Array.from({ length: PROGRESS_LIMITS.memories }, (_, i) => ({
      ...played([[COW, 'good']])[0]!,
      de: `Wort ${i}`,
    }));
    const after = afterRound(full, BUTTERFLY, 'DE→EN', 'again', MORNING);
    expect(after).toHaveLength(PROGRESS_LIMITS.memories);
    expect(after.at(-1)!.de).toBe('Schmetterling');
    expect(after[0]!.de).toBe('Wort 1');
  });
});

describe('due order', () => {
  // lost at 9:00, 9:10 and 9:20: by noon all three are due, the longest overdue first
  const memories = played(
    [
      [HOT, 'again'],
      [BUTTERFLY, 'again'],
      [COW, 'again'],
    ],
    MORNING,
    10 * 60_000,
  );

  it('lists the due pairs of the direction, the most overdue first', () => {
    const noon = new Date(MORNING.getTime() + 3 * HOUR);
    expect(duePairs(memories, 'DE→EN', noon, builtInOnly).map((m) => m.de)).toEqual(['heiß', 'Schmetterling', 'Kuh']);
    expect(duePairs(memories, 'EN→DE', noon, builtInOnly)).toEqual([]);
  });

  it('has nothing due right after a lost round and tells when the next pair is', () => {
    const justLost = played([[HOT, 'again']]);
    expect(duePairs(justLost, 'DE→EN', MORNING, builtInOnly)).toEqual([]);
    expect(nextDue(justLost, 'DE→EN', builtInOnly)).toEqual(new Date(justLost[0]!.due));
    expect(nextDue(memories, 'DE→EN', builtInOnly)).toEqual(new Date(memories[0]!.due));
    expect(nextDue(memories, 'EN→DE', builtInOnly)).toBeNull();
  });

  it('leaves out pairs that can no longer be played', () => {
    const own = { source: 'Meine Liste', de: 'das Schwert', en: 'sword' };
    const withOwn = afterRound(memories, own, 'DE→EN', 'again', MORNING);
    const noon = new Date(MORNING.getTime() + 3 * HOUR);
    const listKept = playablePairs([{ name: 'Meine Liste', pairs: [{ de: 'das Schwert', en: 'sword' }] }]);
    expect(duePairs(withOwn, 'DE→EN', noon, listKept).map((m) => m.de)).toContain('das Schwert');
    expect(duePairs(withOwn, 'DE→EN', noon, builtInOnly).map((m) => m.de)).not.toContain('das Schwert');
    const unknown = afterRound([], { source: 'Tiere', de: 'Drache', en: 'dragon' }, 'DE→EN', 'again', MORNING);
    expect(duePairs(unknown, 'DE→EN', noon, builtInOnly)).toEqual([]);
  });
});

describe('overview', () => {
  it('counts pairs per category once whatever the direction, learned, due and missed', () => {
    let memories = played([
      [BUTTERFLY, 'again'],
      [BUTTERFLY, 'again'],
      [BUTTERFLY, 'again'],
      [COW, 'again'],
    ]);
    memories = afterRound(memories, COW, 'EN→DE', 'again', MORNING);
    // four easy wins in a row make "heiß" learned
    let now = MORNING;
    for (let i = 0; i < 4; i++) {
      memories = afterRound(memories, HOT, 'DE→EN', 'easy', now);
      now = new Date(memories.at(-1)!.due);
    }
    const overview = progressOverview(memories, [], new Date(MORNING.getTime() + HOUR));
    expect(overview.total).toEqual({ met: 3, learned: 1, due: 2 });
    expect(overview.categories).toEqual([
      { name: 'Tiere', met: 2, learned: 0, due: 2 },
      { name: 'Wetter', met: 1, learned: 1, due: 0 },
    ]);
    expect(overview.mostMissed).toEqual([
      { ...BUTTERFLY, misses: 3 },
      { ...COW, misses: 2 },
    ]);
  });
});
