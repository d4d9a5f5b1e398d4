// The player's settings record: name, direction, category and maximum of mistakes.
import { DEFAULT_SETTINGS } from '../rules/gameChoices';
import { isObject, type JsonObject } from '../rules/jsonValue';
import type { GameSettings } from '../rules/types';
import { objectOf, parse, readText } from './jsonText';
import { playerStore } from './playerView';
import { nameInSettings, settingsWithName } from './playersRecord';
import { SETTINGS_KEY } from './recordKeys';
import { inSequence, type KeyValueStore } from './store';

export { SETTINGS_KEY };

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
  return nameInSettings(await readText(store, SETTINGS_KEY));
}

/** The settings with every stored member laid over them; the category falls back to "Alle". */
function laidOver(current: GameSettings, stored: JsonObject | undefined): GameSettings {
  if (stored === undefined) return { ...current };
  const category = stored.category ?? DEFAULT_SETTINGS.category;
  return { ...current, ...stored, category } as GameSettings;
}

/** The given settings with every stored member laid over them; the category falls back to "Alle". */
export function loadGameSettings(current: GameSettings): Promise<GameSettings> {
  return inSequence(async () => laidOver(current, await readSettings(playerStore())));
}

/**
 * Lays the chosen members over the settings stored at this moment (the defaults where none
 * are) and writes the whole record; resolves with what was written. Reading first means a
 * screen never writes back a name or a choice that another window has changed since it opened.
 * `settle` turns the stored settings into the ones a screen would play with, as it did when
 * it loaded them.
 */
export function saveGameSettings(
  choice: Partial<GameSettings>,
  settle: (stored: GameSettings) => GameSettings = (stored) => stored,
): Promise<GameSettings> {
  return inSequence(async () => {
    const store = playerStore();
    const settings = { ...settle(laidOver({ ...DEFAULT_SETTINGS }, await readSettings(store))), ...choice };
    await store.set(SETTINGS_KEY, serializeSettings(settings));
    return settings;
  });
}

/** The stored name ("" when the record has none), or undefined when no settings are stored. */
export function loadPlayerName(): Promise<string | undefined> {
  return inSequence(() => readPlayerName(playerStore()));
}

/** Stores the name exactly as given; every other stored member stays as it is, in its place. */
export function savePlayerName(name: string): Promise<void> {
  return inSequence(async () => {
    const store = playerStore();
    await store.set(SETTINGS_KEY, settingsWithName(await readText(store, SETTINGS_KEY), name));
  });
}
