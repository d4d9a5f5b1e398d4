import { beforeEach, describe, expect, it } from 'vitest';
import type { PairOrigin } from '../rules';
import {
  addPlayer,
  choosePlayer,
  deleteWordList,
  finishGame,
  loadEveryonesProgress,
  loadGameSettings,
  loadPlayerName,
  loadPlayers,
  loadProgress,
  recordRound,
  removePlayer,
  renamePlayer,
  saveGameSettings,
  saveWordList,
  setStore,
  type Players,
} from './index';
import { playWindowAs } from './playerView';
import { createMemoryStore, type MemoryStoreOptions } from './testing/memoryStore';
import { DEFAULT_SETTINGS, LISTENING } from '../rules';

const NOW = new Date(Date.UTC(2026, 0, 5, 10, 0, 0));
const OWL: PairOrigin = { source: 'Tiere', de: 'die Eule', en: 'owl' };
// what a profile from before players existed holds: odd member order and a member of its own
const MIA_SETTINGS = '{"maxFails":4,"name":"Mia","extra":[1],"direction":"EN→DE","category":"Tiere"}';
const MIA_PROGRESS = '{"version":1,"pairs":[["Tiere","die Eule","owl",1,1767607200,0.5,5,0,0,1,1,1,1767607200,1]]}';
const HIGHSCORES = '[{"name":"Mia","score":300,"date":"2026-01-04","direction":"EN→DE","category":"Tiere"}]';
const WORDLISTS = '{"version":1,"lists":[]}';
const OLD_PROFILE = { rw2_settings: MIA_SETTINGS, rw2_progress: MIA_PROGRESS, rw2_highscores: HIGHSCORES, rw2_wordlists: WORDLISTS };

function useStore(options: MemoryStoreOptions = {}) {
  const store = createMemoryStore(options);
  setStore(store);
  return store;
}

const names = (players: Players) => players.all.map((player) => player.name);

beforeEach(() => playWindowAs(undefined));

describe('players of one computer', () => {
  it('finds the one player of a profile from before players existed, and writes nothing for it', async () => {
    const store = useStore({ initial: OLD_PROFILE });
    const players = await loadPlayers();
    expect(players.current).toEqual({ id: 1, name: 'Mia', current: true, damaged: false });
    expect(players.all).toHaveLength(1);
    expect(store.log.filter((step) => !step.startsWith('get'))).toEqual([]);
  });

  it('a first run has one player without a name', async () => {
    useStore();
    expect((await loadPlayers()).all).toEqual([{ id: 1, name: '', current: true, damaged: false }]);
  });

  it('switching puts each player’s own records in place byte for byte and leaves the shared ones alone', async () => {
    const store = useStore({ initial: OLD_PROFILE });
    await addPlayer('Ben');
    expect(store.values.get('rw2_settings')).toBe(MIA_SETTINGS);

    const asBen = await choosePlayer(2);
    expect(asBen.current.name).toBe('Ben');
    expect(store.values.get('rw2_settings')).toBe('{"name":"Ben"}');
    expect(store.values.has('rw2_progress')).toBe(false);
    expect(await loadGameSettings({ ...DEFAULT_SETTINGS })).toEqual({ ...DEFAULT_SETTINGS, name: 'Ben' });
    expect(await loadProgress()).toEqual([]);

    await saveGameSettings({ maxFails: 2 });
    await recordRound(OWL, 'DE→EN', 'good', NOW);
    const bensSettings = store.values.get('rw2_settings');
    const bensProgress = store.values.get('rw2_progress');

    await choosePlayer(1);
    expect(store.values.get('rw2_settings')).toBe(MIA_SETTINGS);
    expect(store.values.get('rw2_progress')).toBe(MIA_PROGRESS);
    expect(store.values.has('rw2_player1')).toBe(false);
    await choosePlayer(2);
    expect(store.values.get('rw2_settings')).toBe(bensSettings);
    expect(store.values.get('rw2_progress')).toBe(bensProgress);
    expect(store.values.get('rw2_highscores')).toBe(HIGHSCORES);
    expect(store.values.get('rw2_wordlists')).toBe(WORDLISTS);
  });

  it('keeps the rounds played by listening with their player, and a player who never listened rests in the first form', async () => {
    const store = useStore({ initial: OLD_PROFILE });
    await recordRound(OWL, LISTENING, 'good', NOW);
    const miasListening = store.values.get('rw2_listening');
    expect(miasListening).toBeDefined();
    await addPlayer('Ben');
    await choosePlayer(2);
    expect(store.values.has('rw2_listening')).toBe(false);
    expect(await loadProgress()).toEqual([]);
    expect(JSON.parse(store.values.get('rw2_player1')!).listening).toBe(miasListening);

    await choosePlayer(1);
    expect(store.values.get('rw2_listening')).toBe(miasListening);
    expect(store.values.get('rw2_player2')).toBe('{"version":1,"settings":"{\\"name\\":\\"Ben\\"}","progress":null}');
    const everyone = await loadEveryonesProgress();
    expect(everyone.map(({ player, memories }) => [player.name, memories.map((m) => m.direction)])).toEqual([
      ['Mia', ['EN→DE', LISTENING]],
      ['Ben', []],
    ]);
  });

  it('a change the storage refuses changes nothing, and the next one works', async () => {
    const store = useStore({ initial: OLD_PROFILE });
    await addPlayer('Ben');
    const before = new Map(store.values);
    store.failing.add('set');
    await expect(choosePlayer(2)).rejects.toThrow();
    await expect(addPlayer('Ida')).rejects.toThrow();
    await expect(removePlayer(2)).rejects.toThrow();
    expect(store.values).toEqual(before);
    store.failing.clear();
    expect((await choosePlayer(2)).current.name).toBe('Ben');
  });

  it('renames the current and a resting player, every other setting kept in its place', async () => {
    const store = useStore({ initial: OLD_PROFILE });
    await addPlayer('Ben');
    await renamePlayer(1, 'Mia L.');
    expect(store.values.get('rw2_settings')).toBe(MIA_SETTINGS.replace('"Mia"', '"Mia L."'));
    await saveGameSettings({ category: 'Alle' });
    const renamed = await renamePlayer(2, 'Benjamin');
    expect(names(renamed)).toEqual(['Mia L.', 'Benjamin']);
    await choosePlayer(2);
    expect(await loadPlayerName()).toBe('Benjamin');
  });

  it.each([
    ['an empty name', '', 'empty'],
    ['spaces only', '   ', 'empty'],
    ['a name the list has, in other capitals', 'mia', 'taken'],
    ['a name the list has, with spaces around it', ' Mia ', 'taken'],
  ])('refuses %s, and stores nothing', async (_case, name, reason) => {
    const store = useStore({ initial: OLD_PROFILE });
    await expect(addPlayer(name)).rejects.toMatchObject({ reason });
    expect(store.values.has('rw2_players')).toBe(false);
    await addPlayer('Ben');
    await expect(renamePlayer(2, name)).rejects.toMatchObject({ reason });
  });

  it('a player may keep their own name in other capitals when renamed', async () => {
    useStore({ initial: OLD_PROFILE });
    expect(names(await renamePlayer(1, 'MIA'))).toEqual(['MIA']);
  });

  it('takes at most 30 players and gives a removed player’s place to the next', async () => {
    const store = useStore();
    for (let n = 2; n <= 30; n += 1) await addPlayer(`Kind ${n}`);
    await expect(addPlayer('Kind 31')).rejects.toMatchObject({ reason: 'full' });
    await removePlayer(7);
    expect(store.values.has('rw2_player7')).toBe(false);
    const players = await addPlayer('Neu');
    expect(players.all.at(-1)).toMatchObject({ id: 7, name: 'Neu' });
  });

  it('removes a resting player with their records; removing the current one lets the first other play', async () => {
    const store = useStore({ initial: OLD_PROFILE });
    await addPlayer('Ben');
    await addPlayer('Ida');
    expect(names(await removePlayer(2))).toEqual(['Mia', 'Ida']);
    expect(store.values.has('rw2_player2')).toBe(false);

    const left = await removePlayer(1);
    expect(left.all).toEqual([{ id: 3, name: 'Ida', current: true, damaged: false }]);
    expect(store.values.get('rw2_settings')).toBe('{"name":"Ida"}');
    expect(store.values.has('rw2_progress')).toBe(false);
    expect(store.values.get('rw2_highscores')).toBe(HIGHSCORES);
    await expect(removePlayer(3)).rejects.toMatchObject({ reason: 'last' });
    await expect(choosePlayer(1)).rejects.toMatchObject({ reason: 'gone' });
  });

  it.each([
    ['not JSON', '{"version":1,'],
    ['another version', '{"version":2,"current":1,"players":[1,2]}'],
    ['a current player not in the list', '{"version":1,"current":5,"players":[1,2]}'],
    ['no list', '{"version":1,"current":1,"players":"1,2"}'],
    ['an array', '[1,2]'],
  ])('a players list that is %s is rebuilt from the player records, and nothing else is lost', async (_case, text) => {
    const store = useStore({ initial: OLD_PROFILE });
    await addPlayer('Ben');
    await addPlayer('Ida');
    await choosePlayer(3);
    store.values.set('rw2_players', text);
    const players = await loadPlayers();
    // Ida's records are in place and so get the first free id; Mia and Ben rest under theirs
    expect(players.all.map(({ id, name }) => [id, name])).toEqual([
      [1, 'Mia'],
      [2, 'Ben'],
      [3, 'Ida'],
    ]);
    expect(players.current.name).toBe('Ida');
    await choosePlayer(1);
    expect(store.values.get('rw2_settings')).toBe(MIA_SETTINGS);
    expect(store.values.get('rw2_progress')).toBe(MIA_PROGRESS);
  });

  it.each([
    ['not JSON', '{"version":1,"settings":'],
    ['another version', '{"version":9,"settings":"{}","progress":null}'],
    ['a number', '7'],
  ])('a player record that is %s costs that player only', async (_case, text) => {
    const store = useStore({ initial: OLD_PROFILE });
    await addPlayer('Ben');
    await addPlayer('Ida');
    store.values.set('rw2_player2', text);
    const players = await loadPlayers();
    expect(players.all.map(({ name, damaged }) => [name, damaged])).toEqual([
      ['Mia', false],
      ['', true],
      ['Ida', false],
    ]);
    await choosePlayer(2);
    expect(store.values.has('rw2_settings')).toBe(false);
    expect(store.values.has('rw2_progress')).toBe(false);
    await choosePlayer(3);
    await choosePlayer(1);
    expect(store.values.get('rw2_settings')).toBe(MIA_SETTINGS);
    expect(store.values.get('rw2_progress')).toBe(MIA_PROGRESS);
    expect(names(await loadPlayers())).toEqual(['Mia', '', 'Ida']);
  });

  it('keeps what a player record could still give: its settings beside a broken progress', async () => {
    const store = useStore({ initial: OLD_PROFILE });
    await addPlayer('Ben');
    store.values.set('rw2_player2', '{"version":1,"settings":"{\\"name\\":\\"Ben\\"}","progress":42}');
    expect((await loadPlayers()).all[1]).toMatchObject({ name: 'Ben', damaged: true });
    await choosePlayer(2);
    expect(store.values.get('rw2_settings')).toBe('{"name":"Ben"}');
  });

  it.each([
    // the program ended after Mia's records were laid to rest, before the list named Ben
    ['before the list named the new player', { rw2_players: '{"version":1,"current":1,"players":[1,2]}' }, 'Mia'],
    // it ended after the list named Ben, before his records were in place
    ['after the list named the new player', { rw2_players: '{"version":1,"current":2,"players":[1,2]}' }, 'Ben'],
  ])('a change of player cut off %s is carried to its end', async (_case, list, expected) => {
    const store = useStore({
      initial: {
        ...OLD_PROFILE,
        ...list,
        rw2_player1: JSON.stringify({ version: 1, settings: MIA_SETTINGS, progress: MIA_PROGRESS }),
        rw2_player2: JSON.stringify({ version: 1, settings: '{"name":"Ben"}', progress: null }),
      },
    });
    const players = await loadPlayers();
    expect(players.current.name).toBe(expected);
    expect(await loadPlayerName()).toBe(expected);
    await choosePlayer(1);
    await choosePlayer(2);
    await choosePlayer(1);
    expect(store.values.get('rw2_settings')).toBe(MIA_SETTINGS);
    expect(store.values.get('rw2_progress')).toBe(MIA_PROGRESS);
  });

  it('a window still playing as a player another window has put to rest files its rounds and score with that player', async () => {
    const store = useStore({ initial: OLD_PROFILE });
    await addPlayer('Ben');
    await loadPlayers();
    // the other window chooses Ben: this window's game goes on as Mia
    await choosePlayer(2);
    playWindowAs(1);
    await saveGameSettings({ maxFails: 3 });
    await recordRound(OWL, 'DE→EN', 'again', NOW);
    const entry = await finishGame((name) => ({ name: name ?? 'Unbekannt', score: 100, date: '2026-01-05', direction: 'DE→EN', category: 'Alle' }));
    expect(entry.name).toBe('Mia');
    expect(store.values.get('rw2_settings')).toBe('{"name":"Ben"}');
    expect(store.values.has('rw2_progress')).toBe(false);

    expect((await loadPlayers()).current.name).toBe('Ben');
    await choosePlayer(1);
    expect(JSON.parse(store.values.get('rw2_settings')!)).toMatchObject({ name: 'Mia', maxFails: 3 });
    expect((await loadProgress()).map((memory) => [memory.de, memory.direction])).toEqual([
      ['die Eule', 'EN→DE'],
      ['die Eule', 'DE→EN'],
    ]);
  });

  it('keeps a player another window added meanwhile', async () => {
    const store = useStore({ initial: OLD_PROFILE });
    await addPlayer('Ben');
    // the other window adds Ida between this window's sequences
    store.values.set('rw2_player3', JSON.stringify({ version: 1, settings: '{"name":"Ida"}', progress: null }));
    store.values.set('rw2_players', '{"version":1,"current":1,"players":[1,2,3]}');
    expect(names(await addPlayer('Ole'))).toEqual(['Mia', 'Ben', 'Ida', 'Ole']);
  });

  it('gives every player’s learning memory for the view of all, and an own list deleted is forgotten by all', async () => {
    useStore({ initial: OLD_PROFILE });
    const list = { name: 'Klasse 5', pairs: [{ de: 'die Eule', en: 'owl' }] };
    await saveWordList(list);
    await recordRound({ source: 'Klasse 5', ...list.pairs[0]! }, 'DE→EN', 'again', NOW);
    await addPlayer('Ben');
    await choosePlayer(2);
    await recordRound({ source: 'Klasse 5', ...list.pairs[0]! }, 'DE→EN', 'good', NOW);
    const counts = async () => (await loadEveryonesProgress()).map(({ player, memories }) => [player.name, memories.length]);
    expect(await counts()).toEqual([
      ['Mia', 2],
      ['Ben', 1],
    ]);
    await deleteWordList('Klasse 5');
    expect(await counts()).toEqual([
      ['Mia', 1],
      ['Ben', 0],
    ]);
  });
});
