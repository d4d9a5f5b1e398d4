// The player's settings record: name, direction, category and maximum of mistakes.
import { DEFAULT_SETTINGS } from '../rules/gameChoices';
import { isObject, type JsonObject } from '../rules/jsonValue';
import { DEFAULT_PRONUNCIATION, PRONUNCIATION_MEMBER, pronunciationOf, type Pronunciation } from '../rules/pronunciation';
import type { GameSettings } from '../rules/types';
import { LISTENING } from '../rules/vocabulary';
import { objectOf, parse, readText, withMember } from './jsonText';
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

/**
 * Listening is kept beside the direction, not in it: `direction` keeps one of the two written
 * directions, which every version of the game reads, and `listening` is true while the player
 * listens. A version that does not know listening plays the written direction and keeps the
 * member, as it keeps every member it does not use; a record never listened with has none.
 */
const LISTENING_MEMBER = 'listening';
const WRITTEN_DIRECTIONS: readonly unknown[] = ['DE→EN', 'EN→DE'];

/** The settings as written: listening turned into its member, the direction stored before kept. */
function writtenForm(settings: GameSettings, stored: JsonObject | undefined): GameSettings {
  if (settings.direction !== LISTENING) return settings;
  const before = stored?.direction;
  const direction = WRITTEN_DIRECTIONS.includes(before) ? (before as string) : DEFAULT_SETTINGS.direction;
  return { ...settings, direction, [LISTENING_MEMBER]: true };
}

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
  const { [LISTENING_MEMBER]: listening, ...members } = stored;
  const settings = { ...current, ...members, category } as GameSettings;
  if (listening === true) settings.direction = LISTENING;
  return settings;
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
    const stored = await readSettings(store);
    const settings = { ...settle(laidOver({ ...DEFAULT_SETTINGS }, stored)), ...choice };
    await store.set(SETTINGS_KEY, serializeSettings(writtenForm(settings, stored)));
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

/** The stored "Aussprache" setting (the default when none is stored). */
export function loadPronunciation(): Promise<Pronunciation> {
  return inSequence(async () => pronunciationOf((await readSettings(playerStore())) ?? {}));
}

/**
 * Stores the "Aussprache" setting; every other member stays as it is. The default is stored
 * as no member at all, so a record returns to the form it had before the setting was changed.
 */
export function savePronunciation(pronunciation: Pronunciation): Promise<void> {
  return inSequence(async () => {
    const store = playerStore();
    const stored = await readSettings(store);
    if (pronunciation === DEFAULT_PRONUNCIATION) {
      if (stored === undefined || !(PRONUNCIATION_MEMBER in stored)) return;
      const entries = Object.entries(stored).filter(([member]) => member !== PRONUNCIATION_MEMBER);
      await store.set(SETTINGS_KEY, JSON.stringify(objectOf(entries)));
      return;
    }
    await store.set(SETTINGS_KEY, JSON.stringify(objectOf(withMember(stored ?? {}, PRONUNCIATION_MEMBER, pronunciation))));
  });
}
