// The player's settings record: name, direction, category and maximum of mistakes.
import { DEFAULT_SETTINGS } from '../rules/gameChoices';
import { isObject, type JsonObject } from '../rules/jsonValue';
import type { GameSettings } from '../rules/types';
import { objectOf, parse, readText } from './jsonText';
import { getStore, inSequence, type KeyValueStore } from './store';

export const SETTINGS_KEY = 'rw2_settings';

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

const SETTINGS_ORDER = ['name', 'direction', 'category', 'maxFails'] as const;

function serializeSettings(settings: GameSettings): string {
  const known: [string, unknown][] = SETTINGS_ORDER.map((key) => [key, settings[key]]);
  const further = Object.entries(settings).filter(([key]) => !(SETTINGS_ORDER as readonly string[]).includes(key));
  return JSON.stringify(objectOf([...known, ...further]));
}

/** The steps that read the stored name, for sequences that need it on their way. */
export async function readPlayerName(store: KeyValueStore): Promise<string | undefined> {
  const stored = await readSettings(store);
  if (stored === undefined) return undefined;
  const name = stored.name;
  if (typeof name === 'string') return name;
  // a number written by hand is still a usable name; null, objects and the like are not
  return typeof name === 'number' || typeof name === 'boolean' ? String(name) : '';
}

/** The given settings with every stored member laid over them; the category falls back to "Alle". */
export function loadGameSettings(current: GameSettings): Promise<GameSettings> {
  return inSequence(async () => {
    const stored = await readSettings(getStore());
    if (stored === undefined) return { ...current };
    const category = stored.category ?? DEFAULT_SETTINGS.category;
    return { ...current, ...stored, category } as GameSettings;
  });
}

/** Writes the whole settings record as given, without reading what is stored. */
export function saveGameSettings(settings: GameSettings): Promise<void> {
  return inSequence(() => getStore().set(SETTINGS_KEY, serializeSettings(settings)));
}

/** The stored name ("" when the record has none), or undefined when no settings are stored. */
export function loadPlayerName(): Promise<string | undefined> {
  return inSequence(() => readPlayerName(getStore()));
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
    await store.set(SETTINGS_KEY, JSON.stringify(objectOf(entries)));
  });
}
