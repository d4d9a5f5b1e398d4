// The players of one computer as stored text: the list record and each resting player's record.
// Pure: no store operations here, so every odd value can be tested directly.
import { isObject, type JsonObject } from '../rules/jsonValue';
import { objectOf, parse, withMember } from './jsonText';

export const PLAYERS_KEY = 'rw2_players';
export const PLAYERS_VERSION = 1;
/** Player ids run from 1 to this; a freed id is given again, so every record key is known in advance. */
export const PLAYER_LIMIT = 30;

/** The key of the record that holds a player's own records while another player plays. */
export const restingKey = (id: number) => `rw2_player${id}`;

/**
 * Who plays on this computer: `players` in the order they were added, `current` the one whose
 * records are the settings and progress records themselves.
 */
export interface PlayersList {
  current: number;
  players: number[];
}

/** A profile from before players existed: the one player whose records are there already. */
export const FIRST_PLAYERS: PlayersList = Object.freeze({ current: 1, players: Object.freeze([1]) as number[] });

const isPlayerId = (value: unknown): value is number => Number.isInteger(value) && (value as number) >= 1 && (value as number) <= PLAYER_LIMIT;

/** The list in a stored text, or undefined when the text is no list this program wrote. */
export function playersListOf(text: string): PlayersList | undefined {
  const value = parse(text);
  if (!isObject(value) || value.version !== PLAYERS_VERSION || !Array.isArray(value.players)) return undefined;
  const players = [...new Set(value.players.filter(isPlayerId))];
  if (!isPlayerId(value.current) || !players.includes(value.current)) return undefined;
  return { current: value.current, players };
}

export function playersText(list: PlayersList): string {
  return JSON.stringify({ version: PLAYERS_VERSION, current: list.current, players: list.players });
}

/** The lowest id no player has, or undefined when the computer is full. */
export function freePlayerId(players: readonly number[]): number | undefined {
  for (let id = 1; id <= PLAYER_LIMIT; id += 1) if (!players.includes(id)) return id;
  return undefined;
}

/**
 * A resting player's own records, as the exact texts the settings and progress records held
 * (null: absent), so that choosing the player again puts them back byte for byte.
 * `damaged` when the stored record was not one this program wrote: what could be read is kept.
 */
export interface RestingPlayer {
  settings: string | null;
  progress: string | null;
  /** the listening progress; absent from records written before it existed */
  listening?: string | null;
  damaged: boolean;
}

/** A player's own records, each the exact stored text or null. */
export type OwnRecords = Omit<RestingPlayer, 'damaged'>;

const textOrNull = (value: unknown) => (typeof value === 'string' && value !== '' ? value : null);

export function restingPlayerOf(text: string | null): RestingPlayer {
  if (text === null) return { settings: null, progress: null, damaged: true };
  const value = parse(text);
  if (!isObject(value) || value.version !== PLAYERS_VERSION) return { settings: null, progress: null, damaged: true };
  const settings = textOrNull(value.settings);
  const progress = textOrNull(value.progress);
  const listening = textOrNull(value.listening);
  const damaged =
    (value.settings !== null && settings === null) ||
    (value.progress !== null && progress === null) ||
    (value.listening !== undefined && value.listening !== null && listening === null);
  return { settings, progress, listening, damaged };
}

/** A player who never listened rests in the record's first form, without the member. */
export function restingPlayerText(player: OwnRecords): string {
  const { settings, progress, listening = null } = player;
  return JSON.stringify({ version: PLAYERS_VERSION, settings, progress, ...(listening === null ? {} : { listening }) });
}

/**
 * The name in a settings text: "" when it has none; undefined when the text is no settings
 * record. A number or truth value written by hand still names the player.
 */
export function nameInSettings(text: string | null): string | undefined {
  if (text === null) return undefined;
  const value = parse(text);
  if (!isObject(value)) return undefined;
  const { name } = value;
  if (typeof name === 'string') return name;
  return typeof name === 'number' || typeof name === 'boolean' ? String(name) : '';
}

/** The settings text with `name` in its place (or last), every other member as stored; a new record when there was none. */
export function settingsWithName(text: string | null, name: string): string {
  const value = text === null ? undefined : parse(text);
  return JSON.stringify(objectOf(withMember(isObject(value) ? (value as JsonObject) : {}, 'name', name)));
}
