// The fourth record: what the game remembers of every pair played, beside the settings, the
// highscores and the own word lists, which it never touches.
import { afterRound, ALL_DIRECTIONS, LISTENING, PROGRESS_LIMITS, type Direction, type PairMemory, type PairOrigin, type RoundRating } from '../rules';
import type { VocabularyPair } from '../rules/types';
import { isObject } from '../rules/jsonValue';
import { parse, readText } from './jsonText';
import { playerStore, settledPlayersList } from './playerView';
import { LISTENING_PROGRESS_KEY, PROGRESS_KEY } from './recordKeys';
import { inSequence, type KeyValueStore } from './store';

export { LISTENING_PROGRESS_KEY, PROGRESS_KEY };
export const PROGRESS_VERSION = 1;

// One memory as a compact array: source, German, English, direction (0 "DE→EN", 1 "EN→DE",
// 2 listening),
// due, stability, difficulty, elapsed days, scheduled days, repetitions, lapses, state, last
// review, misses; times in whole seconds since the epoch.
type StoredMemory = [string, string, string, number, number, number, number, number, number, number, number, number, number, number];

function storedMemory(memory: PairMemory): StoredMemory {
  return [
    memory.source,
    memory.de,
    memory.en,
    ALL_DIRECTIONS.indexOf(memory.direction),
    Math.round(memory.due / 1000),
    memory.stability,
    memory.difficulty,
    memory.elapsedDays,
    memory.scheduledDays,
    memory.reps,
    memory.lapses,
    memory.state,
    Math.round(memory.lastReview / 1000),
    memory.misses,
  ];
}

const isCount = (value: unknown): value is number => Number.isInteger(value) && (value as number) >= 0;
const isMeasure = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value) && value >= 0;

function memoryOf(value: unknown): PairMemory | null {
  if (!Array.isArray(value) || value.length !== 14) return null;
  const [source, de, en, direction, due, stability, difficulty, elapsedDays, scheduledDays, reps, lapses, state, lastReview, misses] =
    value as unknown[];
  if (typeof source !== 'string' || typeof de !== 'string' || typeof en !== 'string') return null;
  const counts = [direction, due, elapsedDays, scheduledDays, reps, lapses, state, lastReview, misses];
  if (!counts.every(isCount) || !isMeasure(stability) || !isMeasure(difficulty)) return null;
  const towards = ALL_DIRECTIONS[direction as number];
  if (!towards || (state as number) > 3) return null;
  return {
    source,
    de,
    en,
    direction: towards,
    due: (due as number) * 1000,
    stability,
    difficulty,
    elapsedDays: elapsedDays as number,
    scheduledDays: scheduledDays as number,
    reps: reps as number,
    lapses: lapses as number,
    state: state as number,
    lastReview: (lastReview as number) * 1000,
    misses: misses as number,
  };
}

/**
 * The memories of a stored value. A value of another shape or version came from outside and
 * counts as no progress; a single malformed memory is left out.
 */
export function memoriesOf(value: unknown): PairMemory[] {
  if (!isObject(value) || value.version !== PROGRESS_VERSION || !Array.isArray(value.pairs)) return [];
  return value.pairs
    .slice(-PROGRESS_LIMITS.memories)
    .map(memoryOf)
    .filter((memory) => memory !== null);
}

async function readMemories(store: KeyValueStore, key: string): Promise<PairMemory[]> {
  const text = await readText(store, key);
  return text === null ? [] : memoriesOf(parse(text));
}

/** Both records as one list, the memory played longest ago first. */
/** The written and the heard rounds' memories of the player whose view `store` is. */
export async function readProgress(store: KeyValueStore): Promise<PairMemory[]> {
  const written = (await readMemories(store, PROGRESS_KEY)).filter((memory) => memory.direction !== LISTENING);
  const heard = (await readMemories(store, LISTENING_PROGRESS_KEY)).filter((memory) => memory.direction === LISTENING);
  if (heard.length === 0) return written;
  // a stable sort keeps the stored order of memories reviewed in the same second
  return [...written, ...heard].sort((a, b) => a.lastReview - b.lastReview).slice(-PROGRESS_LIMITS.memories);
}

async function writeMemories(store: KeyValueStore, key: string, memories: readonly PairMemory[]): Promise<void> {
  if (memories.length === 0) await store.remove(key);
  else await store.set(key, JSON.stringify({ version: PROGRESS_VERSION, pairs: memories.map(storedMemory) }));
}

/** Writes each record that holds memories, or held some; a record of nobody's rounds is not made. */
async function writeProgress(store: KeyValueStore, memories: readonly PairMemory[]): Promise<void> {
  await writeMemories(store, PROGRESS_KEY, memories.filter((memory) => memory.direction !== LISTENING));
  const heard = memories.filter((memory) => memory.direction === LISTENING);
  if (heard.length > 0 || (await store.get(LISTENING_PROGRESS_KEY)) !== null) await writeMemories(store, LISTENING_PROGRESS_KEY, heard);
}

/** Every remembered pair, the one played longest ago first (none when nothing or something foreign is stored). */
export function loadProgress(): Promise<PairMemory[]> {
  return inSequence(() => readProgress(playerStore()));
}

/** Files a finished round of the pair; resolves with the memories as stored afterwards. */
export function recordRound(origin: PairOrigin, direction: Direction, rating: RoundRating, now: Date): Promise<PairMemory[]> {
  return inSequence(async () => {
    const store = playerStore();
    const memories = afterRound(await readProgress(store), origin, direction, rating, now);
    await writeProgress(store, memories);
    return memories;
  });
}

/** Forgets everything remembered; the other records stay. */
export function clearProgress(): Promise<void> {
  return inSequence(async () => {
    const store = playerStore();
    await store.remove(PROGRESS_KEY);
    await store.remove(LISTENING_PROGRESS_KEY);
  });
}

/**
 * The steps that forget the pairs of an own list, for the sequences that delete or replace it:
 * all of them, or all but those in `keptPairs` (the pairs a replacing list holds exactly so).
 * The lists are shared, so every player forgets them.
 */
export async function forgetListSteps(store: KeyValueStore, listName: string, keptPairs: readonly VocabularyPair[] = []): Promise<void> {
  const keep = new Set(keptPairs.map((pair) => `${pair.de}\u0000${pair.en}`));
  const players = await settledPlayersList(store);
  for (const id of players.players) {
    const own = id === players.current ? store : playerStore(store, id);
    const memories = await readProgress(own);
    const kept = memories.filter((memory) => memory.source !== listName || keep.has(`${memory.de}\u0000${memory.en}`));
    if (kept.length !== memories.length) await writeProgress(own, kept);
  }
}
