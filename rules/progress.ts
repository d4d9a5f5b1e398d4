// What the game remembers of every pair played: one memory per pair and direction, rated by
// each finished round and scheduled by a spaced-repetition scheduler. Pure: the clock is an
// argument, so every step can be tested at a chosen time.
import { createEmptyCard, fsrs, Rating, type Card, type Grade } from 'ts-fsrs';
import type { Direction, Outcome, PairOrigin, WordList } from './types';
import { WORDS } from './words';

/** The category choice that plays the pairs due for review. */
export const REVIEW_CATEGORY = 'Wiederholen';

/** How a finished round went, in the scheduler's four grades. */
export type RoundRating = 'again' | 'hard' | 'good' | 'easy';

export const PROGRESS_LIMITS = Object.freeze({
  /** remembered pair-directions at most; beyond it the ones played longest ago are dropped */
  memories: 3000,
  /** a miss count stops here */
  misses: 9999,
});

/** A pair counts as learned once the scheduler expects it to be remembered this long. */
export const LEARNED_STABILITY_DAYS = 21;

/** The scheduler's state of one pair in one direction; times in milliseconds since the epoch. */
export interface PairMemory extends PairOrigin {
  readonly direction: Direction;
  readonly due: number;
  readonly stability: number;
  readonly difficulty: number;
  readonly elapsedDays: number;
  readonly scheduledDays: number;
  readonly reps: number;
  readonly lapses: number;
  /** the scheduler's state: new, learning, review or relearning */
  readonly state: number;
  readonly lastReview: number;
  /** rounds of this pair in this direction that were lost */
  readonly misses: number;
}

/**
 * Lost → again; won with a hint or with at least half the allowed mistakes → hard; won with
 * a mistake → good; won with no mistake and no hint → easy. A round still playing rates nothing.
 */
export function ratingOf(outcome: Outcome | null, fails: number, limit: number, hinted: boolean): RoundRating | null {
  if (outcome === null) return null;
  if (outcome === 'lose') return 'again';
  if (hinted || fails * 2 >= limit) return 'hard';
  return fails > 0 ? 'good' : 'easy';
}

const GRADES: Record<RoundRating, Grade> = {
  again: Rating.Again,
  hard: Rating.Hard,
  good: Rating.Good,
  easy: Rating.Easy,
};

// Without fuzz, so the same rounds give the same schedule; made at the first round, not at start.
// Without the scheduler's short-term steps: a won pair comes back after whole days (never in
// minutes), and a lost one is due at once (see afterRound).
let scheduler: ReturnType<typeof fsrs> | undefined;

export function sameMemory(memory: PairMemory, origin: PairOrigin, direction: string): boolean {
  return memory.direction === direction && memory.source === origin.source && memory.de === origin.de && memory.en === origin.en;
}

function cardOf(memory: PairMemory | undefined, now: Date): Card {
  if (!memory) return createEmptyCard(now);
  return {
    due: new Date(memory.due),
    stability: memory.stability,
    difficulty: memory.difficulty,
    elapsed_days: memory.elapsedDays,
    scheduled_days: memory.scheduledDays,
    reps: memory.reps,
    lapses: memory.lapses,
    state: memory.state,
    last_review: new Date(memory.lastReview),
  };
}

/**
 * The memories after a finished round of `origin` in `direction`: its memory rescheduled by
 * the rating (created when new) and moved to the end, the most recent last. A lost pair is
 * due at once, so that "Wiederholen" offers it as soon as its round ends, and stays due until
 * it is won; a won one comes back after days (first after 2 for "hard", 3 for "good", 16 for
 * "easy"), later with every success. Past the limit the memories played longest ago are dropped.
 */
export function afterRound(
  memories: readonly PairMemory[],
  origin: PairOrigin,
  direction: Direction,
  rating: RoundRating,
  now: Date,
): PairMemory[] {
  const earlier = memories.find((memory) => sameMemory(memory, origin, direction));
  scheduler ??= fsrs({ enable_fuzz: false, enable_short_term: false });
  const { card } = scheduler.next(cardOf(earlier, now), now, GRADES[rating]);
  const updated: PairMemory = {
    source: origin.source,
    de: origin.de,
    en: origin.en,
    direction,
    // a lost pair is due from the second its round ended, not a moment later
    due: rating === 'again' ? Math.floor(now.getTime() / 1000) * 1000 : toSecond(card.due.getTime()),
    stability: toFourPlaces(card.stability),
    difficulty: toFourPlaces(card.difficulty),
    elapsedDays: card.elapsed_days,
    scheduledDays: rating === 'again' ? 0 : card.scheduled_days,
    reps: card.reps,
    lapses: card.lapses,
    state: card.state,
    lastReview: toSecond(now.getTime()),
    misses: Math.min(PROGRESS_LIMITS.misses, (earlier?.misses ?? 0) + (rating === 'again' ? 1 : 0)),
  };
  const others = memories.filter((memory) => memory !== earlier);
  return [...others, updated].slice(-PROGRESS_LIMITS.memories);
}

// Kept as stored, so a memory reads back exactly as it was made.
const toSecond = (ms: number) => Math.round(ms / 1000) * 1000;
const toFourPlaces = (value: number) => Math.round(value * 1e4) / 1e4;

const pairId = (source: string, de: string, en: string) => `${source}\u0000${de}\u0000${en}`;

/** Tells whether a remembered pair can still be played: built in, or in an own list that holds it. */
export function playablePairs(ownLists: readonly WordList[]): (origin: PairOrigin) => boolean {
  const ids = new Set(WORDS.map((word) => pairId(word.cat, word.de, word.en)));
  for (const list of ownLists) for (const pair of list.pairs) ids.add(pairId(list.name, pair.de, pair.en));
  return (origin) => ids.has(pairId(origin.source, origin.de, origin.en));
}

/** The memories of `direction` due at `now`, the most overdue first; pairs no longer playable are left out. */
export function duePairs(
  memories: readonly PairMemory[],
  direction: string,
  now: Date,
  playable: (origin: PairOrigin) => boolean,
): PairMemory[] {
  return memories
    .filter((memory) => memory.direction === direction && memory.due <= now.getTime() && playable(memory))
    .sort((a, b) => a.due - b.due);
}

/** When the next pair of `direction` falls due, or null when none is remembered. */
export function nextDue(
  memories: readonly PairMemory[],
  direction: string,
  playable: (origin: PairOrigin) => boolean,
): Date | null {
  let earliest = Infinity;
  for (const memory of memories) {
    if (memory.direction === direction && playable(memory)) earliest = Math.min(earliest, memory.due);
  }
  return earliest === Infinity ? null : new Date(earliest);
}

export function isLearned(memory: PairMemory): boolean {
  return memory.stability >= LEARNED_STABILITY_DAYS;
}
