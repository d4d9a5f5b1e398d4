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
  const after = (memory: PairMemory, from: Date) => (memory.due - from.getTime()) / DAY;

  it.each([
    ['again', 0],
    ['hard', 2],
    ['good', 3],
    ['easy', 16],
  ] as const)('a pair first played and rated %s is due after %i days', (rating, days) => {
    expect(after(played([[COW, rating]])[0]!, MORNING)).toBe(days);
  });

  it.each([
    ['hard', 2],
    ['good', 3],
    ['easy', 4],
  ] as const)('a lost pair won at once (%s) comes back after %i days', (rating, days) => {
    const lost = played([[BUTTERFLY, 'again']]);
    const soon = new Date(MORNING.getTime() + 60_000);
    expect(after(afterRound(lost, BUTTERFLY, 'DE→EN', rating, soon)[0]!, soon)).toBe(days);
  });

  it('keeps a lost pair due from the second its round ended until it is won, then moves it out', () => {
    const lostAt = new Date(MORNING.getTime() + 600); // part of a second: due all the same
    let memories = afterRound([], BUTTERFLY, 'DE→EN', 'again', lostAt);
    expect(duePairs(memories, 'DE→EN', lostAt, builtInOnly)).toHaveLength(1);
    const weekLater = new Date(MORNING.getTime() + 7 * DAY);
    expect(duePairs(memories, 'DE→EN', weekLater, builtInOnly)).toHaveLength(1);
    memories = afterRound(memories, BUTTERFLY, 'DE→EN', 'again', weekLater);
    expect(memories[0]!.misses).toBe(2);
    memories = afterRound(memories, BUTTERFLY, 'DE→EN', 'good', weekLater);
    expect(duePairs(memories, 'DE→EN', new Date(weekLater.getTime() + DAY), builtInOnly)).toEqual([]);
  });

  it.each([
    ['good', [3, 11, 35, 101]],
    ['easy', [16, 150, 1252]],
  ] as const)('moves a pair won %s each time it is due out further with each success: %o days', (rating, days) => {
    let memories: PairMemory[] = [];
    let now = MORNING;
    const intervals: number[] = [];
    for (const _ of days) {
      memories = afterRound(memories, HOT, 'DE→EN', rating, now);
      intervals.push(after(memories[0]!, now));
      now = new Date(memories[0]!.due);
    }
    expect(intervals).toEqual(days);
    expect(memories).toHaveLength(1);
    expect(isLearned(memories[0]!)).toBe(true);
  });

  it('moves a memory kept by the earlier minute steps (learning, due a minute later) out by days when won', () => {
    const learning: PairMemory = {
      ...BUTTERFLY,
      direction: 'DE→EN',
      due: MORNING.getTime() + 60_000,
      stability: 0.4072,
      difficulty: 7.2102,
      elapsedDays: 0,
      scheduledDays: 0,
      reps: 1,
      lapses: 0,
      state: 1,
      lastReview: MORNING.getTime(),
      misses: 1,
    };
    const later = new Date(MORNING.getTime() + 2 * 60_000);
    const [won] = afterRound([learning], BUTTERFLY, 'DE→EN', 'good', later);
    expect(after(won!, later)).toBeGreaterThanOrEqual(1);
    expect(won).toMatchObject({ reps: 2, misses: 1 });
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

  it('tells when the next pair of a direction is due, and that none is when none was played in it', () => {
    const won = played([[HOT, 'good']]);
    expect(duePairs(won, 'DE→EN', MORNING, builtInOnly)).toEqual([]);
    expect(nextDue(won, 'DE→EN', builtInOnly)).toEqual(new Date(MORNING.getTime() + 3 * DAY));
    expect(nextDue(memories, 'DE→EN', builtInOnly)).toEqual(MORNING);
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
  it('counts each direction apart, per category: met, learned and due there; misses of both directions together', () => {
    let memories = played([
      [BUTTERFLY, 'again'],
      [BUTTERFLY, 'again'],
      [BUTTERFLY, 'again'],
      [COW, 'again'],
    ]);
    memories = afterRound(memories, COW, 'EN→DE', 'again', MORNING);
    memories = afterRound(memories, BUTTERFLY, 'EN→DE', 'good', MORNING);
    // four easy wins in a row make "heiß" learned
    let now = MORNING;
    for (let i = 0; i < 4; i++) {
      memories = afterRound(memories, HOT, 'DE→EN', 'easy', now);
      now = new Date(memories.at(-1)!.due);
    }
    const overview = progressOverview(memories, [], new Date(MORNING.getTime() + HOUR));
    expect(overview.directions).toEqual([
      {
        direction: 'DE→EN',
        total: { met: 3, learned: 1, due: 2 },
        categories: [
          { name: 'Tiere', met: 2, learned: 0, due: 2 },
          { name: 'Wetter', met: 1, learned: 1, due: 0 },
        ],
      },
      { direction: 'EN→DE', total: { met: 2, learned: 0, due: 1 }, categories: [{ name: 'Tiere', met: 2, learned: 0, due: 1 }] },
    ]);
    expect(overview.mostMissed).toEqual([
      { ...BUTTERFLY, misses: 3 },
      { ...COW, misses: 2 },
    ]);
  });

  it('shows listening as a direction of its own once a word was heard', () => {
    const heard = afterRound([], COW, '🎧 Hören', 'again', MORNING);
    const overview = progressOverview(heard, [], MORNING);
    expect(overview.directions.map((part) => [part.direction, part.total.met])).toEqual([
      ['DE→EN', 0],
      ['EN→DE', 0],
      ['🎧 Hören', 1],
    ]);
    expect(overview.mostMissed).toEqual([{ ...COW, misses: 1 }]);
  });
});
