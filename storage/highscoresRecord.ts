// The top-20 list of finished games.
import { isObject, type JsonObject } from '../rules/jsonValue';
import type { HighscoreEntry } from '../rules/types';
import { objectOf, parse, readText } from './jsonText';
import { playerStore } from './playerView';
import { readPlayerName } from './settingsRecord';
import { getStore, inSequence, type KeyValueStore } from './store';

export const HIGHSCORES_KEY = 'rw2_highscores';
export const HIGHSCORE_LIMIT = 20;

/** The stored list; a list that is no JSON array reads as empty, and members that are no objects are left out. */
async function readHighscores(store: KeyValueStore): Promise<HighscoreEntry[]> {
  const text = await readText(store, HIGHSCORES_KEY);
  if (text === null) return [];
  const value = parse(text);
  if (!Array.isArray(value)) return [];
  return value.filter(isObject) as unknown as HighscoreEntry[];
}

function serializeEntry(entry: HighscoreEntry): JsonObject {
  return objectOf([
    ['name', entry.name],
    ['score', entry.score],
    ['date', entry.date],
    ['direction', entry.direction],
    ['category', entry.category],
  ]);
}

/** A score that is no number ranks below every real one; the comparison stays consistent. */
function rankValue(entry: HighscoreEntry): number {
  return typeof entry.score === 'number' && !Number.isNaN(entry.score) ? entry.score : -Infinity;
}

/** Best score first; Array.prototype.sort is stable, so of equal scores the earlier stays first. */
function ranked(list: HighscoreEntry[]): HighscoreEntry[] {
  return list.sort((a, b) => {
    const left = rankValue(a);
    const right = rankValue(b);
    return left === right ? 0 : left > right ? -1 : 1;
  });
}

async function recordHighscoreSteps(store: KeyValueStore, entry: HighscoreEntry): Promise<void> {
  // appended last, a new entry stays behind every earlier one of the same score
  const list = ranked([...(await readHighscores(store)), serializeEntry(entry) as unknown as HighscoreEntry]);
  await store.set(HIGHSCORES_KEY, JSON.stringify(list.slice(0, HIGHSCORE_LIMIT)));
}

/** Ranks the entry into the stored list: highest score first, earlier before later, at most 20. */
export function recordHighscore(entry: HighscoreEntry): Promise<void> {
  return inSequence(() => recordHighscoreSteps(getStore(), entry));
}

/**
 * The best 20 stored entries, ranked as they are filed: the list as stored (empty when none)
 * whenever the game wrote it; a longer or unsorted list put there from outside is cut down.
 */
export function loadHighscores(): Promise<HighscoreEntry[]> {
  return inSequence(async () => ranked(await readHighscores(getStore())).slice(0, HIGHSCORE_LIMIT));
}

/** Removes the list; the settings stay. */
export function clearHighscores(): Promise<void> {
  return inSequence(() => getStore().remove(HIGHSCORES_KEY));
}

/**
 * Ends a game as one sequence: reads the stored name, lets the caller build the entry from it
 * and files that entry. Resolves with the entry once it is stored.
 */
export function finishGame(buildEntry: (storedName: string | undefined) => HighscoreEntry): Promise<HighscoreEntry> {
  return inSequence(async () => {
    const store = getStore();
    // the name of the player this window plays as, wherever their records are
    const entry = buildEntry(await readPlayerName(playerStore(store)));
    await recordHighscoreSteps(store, entry);
    return entry;
  });
}
