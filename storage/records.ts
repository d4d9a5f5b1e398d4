// The two stored records: the player's settings and the top-20 list of finished games.
import type { GameSettings, HighscoreEntry } from '../rules/types';
import { ALL_CATEGORIES_CHOICE } from '../rules/vocabulary';
import { getStore, inSequence, type KeyValueStore } from './store';

export const SETTINGS_KEY = 'rw2_settings';
export const HIGHSCORES_KEY = 'rw2_highscores';
export const HIGHSCORE_LIMIT = 20;

type JsonObject = Record<string, unknown>;

function isObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The stored text, or null when absent; an empty text counts as absent. */
export async function readText(store: KeyValueStore, key: string): Promise<string | null> {
  const text = await store.get(key);
  return text === null || text === '' ? null : text;
}

export function parse(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/**
 * The settings record, or undefined when it is absent or not a JSON object.
 * Only the program writes this key, so anything else came from outside and is of no use.
 */
async function readSettings(store: KeyValueStore): Promise<JsonObject | undefined> {
  const text = await readText(store, SETTINGS_KEY);
  if (text === null) return undefined;
  const value = parse(text);
  return isObject(value) ? value : undefined;
}

/** The stored list; a list that is no JSON array reads as empty, and members that are no objects are left out. */
async function readHighscores(store: KeyValueStore): Promise<HighscoreEntry[]> {
  const text = await readText(store, HIGHSCORES_KEY);
  if (text === null) return [];
  const value = parse(text);
  if (!Array.isArray(value)) return [];
  return value.filter(isObject) as unknown as HighscoreEntry[];
}

// Object.fromEntries defines every member as the record's own, "__proto__" included.
function record(entries: [string, unknown][]): JsonObject {
  return Object.fromEntries(entries);
}

const SETTINGS_ORDER = ['name', 'direction', 'category', 'maxFails'] as const;

function serializeSettings(settings: GameSettings): string {
  const known: [string, unknown][] = SETTINGS_ORDER.map((key) => [key, settings[key]]);
  const further = Object.entries(settings).filter(([key]) => !(SETTINGS_ORDER as readonly string[]).includes(key));
  return JSON.stringify(record([...known, ...further]));
}

function serializeEntry(entry: HighscoreEntry): JsonObject {
  return record([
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

async function loadPlayerNameSteps(store: KeyValueStore): Promise<string | undefined> {
  const stored = await readSettings(store);
  if (stored === undefined) return undefined;
  const name = stored.name;
  if (typeof name === 'string') return name;
  // a number written by hand is still a usable name; null, objects and the like are not
  return typeof name === 'number' || typeof name === 'boolean' ? String(name) : '';
}

async function recordHighscoreSteps(store: KeyValueStore, entry: HighscoreEntry): Promise<void> {
  const list = [...(await readHighscores(store)), serializeEntry(entry) as unknown as HighscoreEntry];
  // Array.prototype.sort is stable: a new entry stays behind every earlier one of the same score
  list.sort((a, b) => {
    const left = rankValue(a);
    const right = rankValue(b);
    return left === right ? 0 : left > right ? -1 : 1;
  });
  await store.set(HIGHSCORES_KEY, JSON.stringify(list.slice(0, HIGHSCORE_LIMIT)));
}

/** The given settings with every stored member laid over them; the category falls back to "Alle". */
export function loadGameSettings(current: GameSettings): Promise<GameSettings> {
  return inSequence(async () => {
    const stored = await readSettings(getStore());
    if (stored === undefined) return { ...current };
    const category = stored.category ?? ALL_CATEGORIES_CHOICE;
    return { ...current, ...stored, category } as GameSettings;
  });
}

/** Writes the whole settings record as given, without reading what is stored. */
export function saveGameSettings(settings: GameSettings): Promise<void> {
  return inSequence(() => getStore().set(SETTINGS_KEY, serializeSettings(settings)));
}

/** The stored name ("" when the record has none), or undefined when no settings are stored. */
export function loadPlayerName(): Promise<string | undefined> {
  return inSequence(() => loadPlayerNameSteps(getStore()));
}

/** Stores the name exactly as given; every other stored member stays as it is, in its place. */
export function savePlayerName(name: string): Promise<void> {
  return inSequence(async () => {
    const store = getStore();
    const stored = (await readSettings(store)) ?? {};
    const entries = Object.entries(stored);
    const at = entries.findIndex(([key]) => key === 'name');
    if (at >= 0) entries[at] = ['name', name];
    else entries.push(['name', name]);
    await store.set(SETTINGS_KEY, JSON.stringify(record(entries)));
  });
}

/** Ranks the entry into the stored list: highest score first, earlier before later, at most 20. */
export function recordHighscore(entry: HighscoreEntry): Promise<void> {
  return inSequence(() => recordHighscoreSteps(getStore(), entry));
}

/** The stored list as it is stored (empty when none). */
export function loadHighscores(): Promise<HighscoreEntry[]> {
  return inSequence(() => readHighscores(getStore()));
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
    const entry = buildEntry(await loadPlayerNameSteps(store));
    await recordHighscoreSteps(store, entry);
    return entry;
  });
}
