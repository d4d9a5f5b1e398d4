// The players of one computer: listing, choosing, adding, renaming and removing them. Each
// change reads the list afresh within its own sequence, so two windows keep each other's players.
import { playerNameProblem, type PlayerNameProblem } from '../rules/playerNames';
import type { PairMemory } from '../rules';
import { readText } from './jsonText';
import {
  freePlayerId,
  nameInSettings,
  PLAYERS_KEY,
  playersText,
  restingKey,
  restingPlayerOf,
  restingPlayerText,
  settingsWithName,
  type PlayersList,
  type RestingPlayer,
} from './playersRecord';
import { ownRecordsInPlace, playerStore, playWindowAs, putInPlace, settledPlayersList } from './playerView';
import { readProgress } from './progressRecord';
import { SETTINGS_KEY } from './recordKeys';
import { getStore, inSequence, type KeyValueStore } from './store';

export interface Player {
  id: number;
  /** the name as stored ("" when none was given) */
  name: string;
  current: boolean;
  /** its stored record was not one this program wrote; what could be read is kept */
  damaged: boolean;
}

export interface Players {
  current: Player;
  /** in the order they were added */
  all: Player[];
}

/** Why a change of the players was not made; the screens tell it in the player's words. */
export class PlayersRefusal extends Error {
  constructor(readonly reason: PlayerNameProblem | 'full' | 'last' | 'gone') {
    super(reason);
  }
}

/** Every player's own records, read where they are: in place for the current one, else resting. */
async function ownRecords(store: KeyValueStore, list: PlayersList): Promise<Map<number, RestingPlayer>> {
  const records = new Map<number, RestingPlayer>();
  for (const id of list.players) {
    records.set(id, id === list.current ? { ...(await ownRecordsInPlace(store)), damaged: false } : restingPlayerOf(await readText(store, restingKey(id))));
  }
  return records;
}

function playersOf(list: PlayersList, records: Map<number, RestingPlayer>): Players {
  const all = list.players.map((id) => {
    const own = records.get(id)!;
    return { id, name: nameInSettings(own.settings) ?? '', current: id === list.current, damaged: own.damaged };
  });
  return { current: all.find((player) => player.current)!, all };
}

async function readPlayers(store: KeyValueStore): Promise<{ list: PlayersList; records: Map<number, RestingPlayer>; players: Players }> {
  const list = await settledPlayersList(store);
  const records = await ownRecords(store, list);
  return { list, records, players: playersOf(list, records) };
}

/** Refuses a name the player could not tell apart, or none at all. */
function checkName(players: Players, name: string, renamed?: number): void {
  const problem = playerNameProblem(
    name,
    players.all.filter((player) => player.id !== renamed).map((player) => player.name),
  );
  if (problem) throw new PlayersRefusal(problem);
}

/** The players, the current one marked; this window plays as the current one from now on. */
export function loadPlayers(): Promise<Players> {
  return inSequence(async () => {
    const { players } = await readPlayers(getStore());
    playWindowAs(players.current.id);
    return players;
  });
}

/**
 * Makes `id` the current player: the current one's records rest in their player record, then
 * the list names the new one, then the new one's records are put in place. A record read from
 * outside is first written back in this program's form, so that it can be put in place.
 */
async function chooseSteps(store: KeyValueStore, list: PlayersList, id: number, players = list.players): Promise<void> {
  const chosen = restingPlayerOf(await readText(store, restingKey(id)));
  if (chosen.damaged) await store.set(restingKey(id), restingPlayerText(chosen));
  if (players.includes(list.current)) await store.set(restingKey(list.current), restingPlayerText(await ownRecordsInPlace(store)));
  await store.set(PLAYERS_KEY, playersText({ current: id, players }));
  await putInPlace(store, chosen);
  await store.remove(restingKey(id));
}

/** Lets `id` play; resolves with the players afterwards. */
export function choosePlayer(id: number): Promise<Players> {
  return inSequence(async () => {
    const store = getStore();
    const list = await settledPlayersList(store);
    if (!list.players.includes(id)) throw new PlayersRefusal('gone');
    if (id !== list.current) await chooseSteps(store, list, id);
    playWindowAs(id);
    return (await readPlayers(store)).players;
  });
}

/** Adds a player with that name and nothing else yet; the current player stays. */
export function addPlayer(name: string): Promise<Players> {
  return inSequence(async () => {
    const store = getStore();
    const { list, players } = await readPlayers(store);
    checkName(players, name);
    const id = freePlayerId(list.players);
    if (id === undefined) throw new PlayersRefusal('full');
    await store.set(restingKey(id), restingPlayerText({ settings: settingsWithName(null, name), progress: null }));
    await store.set(PLAYERS_KEY, playersText({ ...list, players: [...list.players, id] }));
    return (await readPlayers(store)).players;
  });
}

/** Gives a player another name; every other setting stays as it is. */
export function renamePlayer(id: number, name: string): Promise<Players> {
  return inSequence(async () => {
    const store = getStore();
    const { list, records, players } = await readPlayers(store);
    const own = records.get(id);
    if (own === undefined) throw new PlayersRefusal('gone');
    checkName(players, name, id);
    if (id === list.current) await store.set(SETTINGS_KEY, settingsWithName(own.settings, name));
    else await store.set(restingKey(id), restingPlayerText({ ...own, settings: settingsWithName(own.settings, name) }));
    return (await readPlayers(store)).players;
  });
}

/**
 * Removes a player with their settings and learning memory; their highscores stay. Removing
 * the current player lets the first of the others play.
 */
export function removePlayer(id: number): Promise<Players> {
  return inSequence(async () => {
    const store = getStore();
    const list = await settledPlayersList(store);
    if (!list.players.includes(id)) throw new PlayersRefusal('gone');
    if (list.players.length === 1) throw new PlayersRefusal('last');
    const others = list.players.filter((player) => player !== id);
    if (id === list.current) {
      await chooseSteps(store, list, others[0]!, others);
    } else {
      await store.set(PLAYERS_KEY, playersText({ ...list, players: others }));
      await store.remove(restingKey(id));
    }
    const { players } = await readPlayers(store);
    playWindowAs(players.current.id);
    return players;
  });
}

export interface PlayerProgress {
  player: Player;
  memories: PairMemory[];
}

/** Every player's learning memory, in the order of the list, for the view of all players. */
export function loadEveryonesProgress(): Promise<PlayerProgress[]> {
  return inSequence(async () => {
    const store = getStore();
    const { players } = await readPlayers(store);
    const everyone: PlayerProgress[] = [];
    // written and heard rounds alike, read through each player's own view of the store
    for (const player of players.all) everyone.push({ player, memories: await readProgress(playerStore(store, player.id)) });
    return everyone;
  });
}
