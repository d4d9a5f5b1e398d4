// Whose own records a window reads and writes. The settings and progress records are the
// current player's; a window keeps playing as the player it showed when its game began, so a
// game in one window still lands with its player when another window has chosen someone else.
import { readText } from './jsonText';
import {
  FIRST_PLAYERS,
  freePlayerId,
  PLAYER_LIMIT,
  PLAYERS_KEY,
  playersListOf,
  restingKey,
  restingPlayerOf,
  restingPlayerText,
  type OwnRecords,
  type PlayersList,
} from './playersRecord';
import { LISTENING_PROGRESS_KEY, PROGRESS_KEY, SETTINGS_KEY } from './recordKeys';
import { getStore, type KeyValueStore } from './store';

/** The player's field in a resting record, by the key of the record it stands for. */
const OWN_RECORDS: Readonly<Record<string, keyof OwnRecords>> = {
  [SETTINGS_KEY]: 'settings',
  [PROGRESS_KEY]: 'progress',
  [LISTENING_PROGRESS_KEY]: 'listening',
};

let windowPlayer: number | undefined;

/** This window plays as `id` from now on (undefined: as whoever is current). */
export function playWindowAs(id: number | undefined): void {
  windowPlayer = id;
}

/**
 * A list this program did not write (edited, cut short) is rebuilt from the player records
 * that exist: each stays a player, and the records under the settings and progress keys are
 * one more, the current one.
 */
async function rebuiltList(store: KeyValueStore): Promise<PlayersList> {
  const players: number[] = [];
  for (let id = 1; id <= PLAYER_LIMIT; id += 1) if ((await readText(store, restingKey(id))) !== null) players.push(id);
  const current = freePlayerId(players) ?? players.pop() ?? FIRST_PLAYERS.current;
  return { current, players: [...players, current].sort((a, b) => a - b) };
}

/** The stored list; a profile from before players existed has its one player. */
export async function readPlayersList(store: KeyValueStore): Promise<PlayersList> {
  const text = await readText(store, PLAYERS_KEY);
  if (text === null) return { ...FIRST_PLAYERS, players: [...FIRST_PLAYERS.players] };
  return playersListOf(text) ?? rebuiltList(store);
}

/**
 * Puts a player's own records under the settings and progress keys, exactly as they rested.
 * The keys are emptied first: the records they held rest elsewhere by now, and a storage near
 * its limit then never has to hold both players' records in place at once.
 */
export async function putInPlace(store: KeyValueStore, player: OwnRecords): Promise<void> {
  for (const key of Object.keys(OWN_RECORDS)) await store.remove(key);
  for (const [key, field] of Object.entries(OWN_RECORDS)) {
    const text = player[field] ?? null;
    if (text !== null) await store.set(key, text);
  }
}

/** The current player's own records, as a resting record would hold them. */
export async function ownRecordsInPlace(store: KeyValueStore): Promise<OwnRecords> {
  return {
    settings: await readText(store, SETTINGS_KEY),
    progress: await readText(store, PROGRESS_KEY),
    listening: await readText(store, LISTENING_PROGRESS_KEY),
  };
}

/**
 * The list, with a change of player that was cut off (the program ended between its steps)
 * carried to its end: a record still resting for the current player is put in place. One
 * this program did not write is left alone, so it cannot overwrite the records in place.
 */
export async function settledPlayersList(store: KeyValueStore): Promise<PlayersList> {
  const list = await readPlayersList(store);
  const pending = await readText(store, restingKey(list.current));
  if (pending === null) return list;
  const player = restingPlayerOf(pending);
  if (player.damaged) return list;
  await putInPlace(store, player);
  await store.remove(restingKey(list.current));
  return list;
}

/** `id` when that player rests, or undefined when their records are the ones in place. */
async function restingPlayer(store: KeyValueStore, id: number | undefined): Promise<number | undefined> {
  if (id === undefined) return undefined;
  const list = await settledPlayersList(store);
  // a player removed in another window leaves this one with the current player
  return id !== list.current && list.players.includes(id) ? id : undefined;
}

/**
 * The store as a player sees it (this window's player unless `id` is given): the settings and
 * progress keys lead to the player's own records, wherever they are; every other key is
 * shared by all players.
 */
export function playerStore(store: KeyValueStore = getStore(), id = windowPlayer): KeyValueStore {
  const resting = async (key: string) => (Object.hasOwn(OWN_RECORDS, key) ? restingPlayer(store, id) : undefined);
  const write = async (restingId: number, key: string, text: string | null) => {
    const player = restingPlayerOf(await readText(store, restingKey(restingId)));
    await store.set(restingKey(restingId), restingPlayerText({ ...player, [OWN_RECORDS[key]!]: text }));
  };
  return {
    get: async (key) => {
      const restingId = await resting(key);
      if (restingId === undefined) return store.get(key);
      return restingPlayerOf(await readText(store, restingKey(restingId)))[OWN_RECORDS[key]!] ?? null;
    },
    set: async (key, text) => {
      const restingId = await resting(key);
      return restingId === undefined ? store.set(key, text) : write(restingId, key, text);
    },
    remove: async (key) => {
      const restingId = await resting(key);
      return restingId === undefined ? store.remove(key) : write(restingId, key, null);
    },
  };
}
