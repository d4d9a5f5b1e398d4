import { beforeEach, describe, expect, it, vi } from 'vitest';
import { DEFAULT_SETTINGS } from '../rules/gameChoices';
import type { GameSettings, HighscoreEntry } from '../rules/types';
import {
  clearHighscores,
  finishGame,
  loadGameSettings,
  loadHighscores,
  loadPlayerName,
  loadPronunciation,
  recordHighscore,
  saveGameSettings,
  savePlayerName,
  savePronunciation,
  setStore,
} from './index';
import { createMemoryStore, type MemoryStore, type MemoryStoreOptions } from './testing/memoryStore';

const SETTINGS = 'rw2_settings';
const HIGHSCORES = 'rw2_highscores';

let store: MemoryStore;
function useStore(options: MemoryStoreOptions = {}): MemoryStore {
  store = createMemoryStore(options);
  setStore(store);
  return store;
}
beforeEach(() => {
  useStore();
});

const defaults = (): GameSettings => ({ ...DEFAULT_SETTINGS });

function entry(name: string, score: number): HighscoreEntry {
  return { name, score, date: '2024-05-01', direction: 'DE→EN', category: 'Alle' };
}

function storedList(): HighscoreEntry[] {
  return JSON.parse(store.values.get(HIGHSCORES) ?? '[]') as HighscoreEntry[];
}

describe('stored text', () => {
  it('writes settings compactly in the fixed member order, further members after, arrow unescaped', async () => {
    useStore({ initial: { [SETTINGS]: '{"extra":[1],"maxFails":4,"category":"Tiere","name":"Jörg"}' } });
    await saveGameSettings({ direction: 'EN→DE' });
    expect(store.values.get(SETTINGS)).toBe(
      '{"name":"Jörg","direction":"EN→DE","category":"Tiere","maxFails":4,"extra":[1]}',
    );
    expect(store.values.get(SETTINGS)).not.toContain('\\u');
  });

  it('writes a highscore entry in its member order whatever order it was built in', async () => {
    await recordHighscore({ category: 'Essen & Trinken', direction: 'DE→EN', date: '2024-01-31', score: 0, name: 'Öle "Ö"' });
    expect(store.values.get(HIGHSCORES)).toBe(
      '[{"name":"Öle \\"Ö\\"","score":0,"date":"2024-01-31","direction":"DE→EN","category":"Essen & Trinken"}]',
    );
  });

  it('saves a name in place, or last when the record had none, keeping every other member', async () => {
    const cases: [string | undefined, string, string][] = [
      [undefined, 'Ada', '{"name":"Ada"}'],
      ['{"direction":"EN→DE","name":"Old","maxFails":3,"x":true}', 'Ada', '{"direction":"EN→DE","name":"Ada","maxFails":3,"x":true}'],
      ['{"maxFails":2,"direction":"EN→DE"}', '  ', '{"maxFails":2,"direction":"EN→DE","name":"  "}'],
      ['{"name":"Ada"}', '', '{"name":""}'],
    ];
    for (const [before, name, after] of cases) {
      useStore({ initial: before === undefined ? {} : { [SETTINGS]: before } });
      await savePlayerName(name);
      expect(store.values.get(SETTINGS), `${before} + ${name}`).toBe(after);
    }
  });

  it('reads escaped characters the same as written ones', async () => {
    useStore({ initial: { [SETTINGS]: '{"direction":"DE\\u2192EN","name":"J\\u00f6rg"}' } });
    const settings = await loadGameSettings(defaults());
    expect(settings.direction).toBe('DE→EN');
    expect(await loadPlayerName()).toBe('Jörg');
  });
});

describe('loading settings', () => {
  it.each([
    ['nothing stored', undefined, DEFAULT_SETTINGS],
    ['empty text', '', DEFAULT_SETTINGS],
    ['a name alone', '{"name":"Ada"}', { ...DEFAULT_SETTINGS, name: 'Ada' }],
    ['no category', '{"direction":"EN→DE","maxFails":3}', { name: '', direction: 'EN→DE', category: 'Alle', maxFails: 3 }],
    ['a null category', '{"category":null}', DEFAULT_SETTINGS],
    ['values outside the choices', '{"category":"Drachen","maxFails":99}', { ...DEFAULT_SETTINGS, category: 'Drachen', maxFails: 99 }],
    ['an unknown member', '{"sound":false}', { ...DEFAULT_SETTINGS, sound: false }],
  ])('%s', async (_, text, expected) => {
    useStore({ initial: text === undefined ? {} : { [SETTINGS]: text } });
    expect(await loadGameSettings(defaults())).toEqual(expected);
  });

  it.each([
    ['nothing stored', undefined, undefined],
    ['empty text', '', undefined],
    ['no name member', '{"maxFails":3}', ''],
    ['an empty name', '{"name":""}', ''],
    ['spaces only', '{"name":"   "}', '   '],
  ])('player name: %s', async (_, text, expected) => {
    useStore({ initial: text === undefined ? {} : { [SETTINGS]: text } });
    expect(await loadPlayerName()).toBe(expected);
  });

  it('a choice lays its member over what is stored at that moment, the whole record with defaults', async () => {
    await saveGameSettings({ maxFails: 3 });
    expect(store.values.get(SETTINGS)).toBe('{"name":"","direction":"DE→EN","category":"Alle","maxFails":3}');

    // two windows: one loaded its copy before the other saved a name and chose a category
    await savePlayerName('Alice');
    const copy = await loadGameSettings(defaults());
    await savePlayerName('Bob');
    await saveGameSettings({ category: 'Tiere' });
    const written = await saveGameSettings({ maxFails: 4 });
    expect(copy.name).toBe('Alice');
    expect(written).toEqual({ name: 'Bob', direction: 'DE→EN', category: 'Tiere', maxFails: 4 });
    expect(store.values.get(SETTINGS)).toBe('{"name":"Bob","direction":"DE→EN","category":"Tiere","maxFails":4}');
    await finishGame((name) => entry(name ?? 'Unbekannt', 100));
    expect(storedList()[0]!.name).toBe('Bob');
  });

  it('a choice settles the stored members as the screen plays them, keeping the name and further members', async () => {
    useStore({ initial: { [SETTINGS]: '{"direction":5,"theme":"dunkel","name":"Eva","category":null}' } });
    await saveGameSettings({ maxFails: 2 }, (stored) => ({ ...stored, direction: 'DE→EN' }));
    expect(store.values.get(SETTINGS)).toBe('{"name":"Eva","direction":"DE→EN","category":"Alle","maxFails":2,"theme":"dunkel"}');
  });
});

describe('listening and the "Aussprache" setting', () => {
  it('keeps listening beside the written direction, which every version of the game reads', async () => {
    await saveGameSettings({ direction: 'EN→DE' });
    await saveGameSettings({ direction: '🎧 Hören' });
    expect(store.values.get(SETTINGS)).toBe('{"name":"","direction":"EN→DE","category":"Alle","maxFails":6,"listening":true}');
    expect((await loadGameSettings(defaults())).direction).toBe('🎧 Hören');
    // another choice keeps listening; a version without it keeps the member and plays EN→DE
    await saveGameSettings({ maxFails: 3 });
    store.values.set(SETTINGS, store.values.get(SETTINGS)!.replace('"EN→DE"', '"DE→EN"'));
    expect(await loadGameSettings(defaults())).toEqual({ ...DEFAULT_SETTINGS, direction: '🎧 Hören', maxFails: 3 });
    // choosing a written direction again leaves the record as if listening had never been chosen
    await saveGameSettings({ direction: 'DE→EN' });
    expect(store.values.get(SETTINGS)).toBe('{"name":"","direction":"DE→EN","category":"Alle","maxFails":3}');
  });

  it.each([
    ['no direction stored', '{"listening":true}', '{"name":"","direction":"DE→EN","category":"Alle","maxFails":6,"listening":true}'],
    ['listening not true', '{"direction":"EN→DE","listening":"ja"}', '{"name":"","direction":"EN→DE","category":"Alle","maxFails":6}'],
  ])('listening with %s', async (_, text, written) => {
    useStore({ initial: { [SETTINGS]: text } });
    const loaded = await loadGameSettings(defaults());
    await saveGameSettings({ direction: loaded.direction });
    expect(store.values.get(SETTINGS)).toBe(written);
  });

  it('stores "Aussprache" only while it differs from "an", in place, and keeps every other member', async () => {
    expect(await loadPronunciation()).toBe('auto');
    await savePronunciation('auto');
    expect(store.values.has(SETTINGS)).toBe(false);
    await savePlayerName('Ada');
    await savePronunciation('off');
    await saveGameSettings({ maxFails: 4 });
    await savePronunciation('onPress');
    expect(store.values.get(SETTINGS)).toBe('{"name":"Ada","direction":"DE→EN","category":"Alle","maxFails":4,"pronunciation":"onPress"}');
    expect(await loadPronunciation()).toBe('onPress');
    expect((await loadGameSettings(defaults())).pronunciation).toBe('onPress');
    await savePronunciation('auto');
    expect(store.values.get(SETTINGS)).toBe('{"name":"Ada","direction":"DE→EN","category":"Alle","maxFails":4}');
    store.values.set(SETTINGS, '{"pronunciation":"laut"}');
    expect(await loadPronunciation()).toBe('auto');
  });
});

describe('highscore list', () => {
  const twenty = () => Array.from({ length: 20 }, (_, i) => entry(`P${i + 1}`, 2200 - i * 100)); // 2200 … 300

  it('ranks by score, later games behind earlier ones of the same score', async () => {
    for (const [name, score] of [['A', 100], ['B', 300], ['C', 100], ['D', 0], ['E', 300]] as const) {
      await recordHighscore(entry(name, score));
    }
    expect(storedList().map((e) => e.name)).toEqual(['B', 'E', 'A', 'C', 'D']);
    expect((await loadHighscores()).map((e) => e.name)).toEqual(['B', 'E', 'A', 'C', 'D']);
  });

  it.each([
    ['higher than the lowest: enters, the last drops', 400, true],
    ['equal to the lowest: dropped', 300, false],
    ['below the lowest: dropped', 0, false],
  ])('with twenty stored, a score %s', async (_, score, enters) => {
    const list = twenty();
    useStore({ initial: { [HIGHSCORES]: JSON.stringify(list) } });
    await recordHighscore(entry('New', score));
    const after = storedList();
    expect(after).toHaveLength(20);
    expect(after.some((e) => e.name === 'New')).toBe(enters);
    expect(after.some((e) => e.name === 'P20')).toBe(!enters);
    if (enters) expect(after.slice(18)).toEqual([entry('P19', 400), entry('New', 400)]);
  });

  it('reads a list the game wrote as stored, and cuts one put there from outside to its best twenty', async () => {
    useStore({ initial: { [HIGHSCORES]: JSON.stringify(twenty()) } });
    expect(await loadHighscores()).toEqual(twenty());

    const unsorted = [entry('Low', 1), entry('High', 900), ...twenty(), ...Array.from({ length: 10_000 }, (_, i) => entry(`X${i}`, i % 250))];
    useStore({ initial: { [HIGHSCORES]: JSON.stringify(unsorted) } });
    const names = (await loadHighscores()).map((e) => e.name);
    expect(names).toEqual([...twenty().slice(0, 13).map((e) => e.name), 'High', 'P14', 'P15', 'P16', 'P17', 'P18', 'P19']);
    expect(store.values.get(HIGHSCORES)).toBe(JSON.stringify(unsorted));
  });

  it('clears the list and leaves the settings; the next game starts a new list', async () => {
    useStore({ initial: { [SETTINGS]: '{"name":"Ada","maxFails":3}', [HIGHSCORES]: JSON.stringify(twenty()) } });
    await clearHighscores();
    await clearHighscores();
    expect(await loadHighscores()).toEqual([]);
    expect(store.values.get(SETTINGS)).toBe('{"name":"Ada","maxFails":3}');
    await finishGame((name) => entry(name ?? 'Unbekannt', 0));
    expect(storedList()).toEqual([entry('Ada', 0)]);
  });
});

describe('ending a game', () => {
  it.each([
    ['no settings stored', {}, undefined],
    ['an empty saved name', { [SETTINGS]: '{"name":""}' }, ''],
    ['a saved name', { [SETTINGS]: '{"name":"Ada"}' }, 'Ada'],
  ])('hands the stored name to the entry builder: %s', async (_, initial, expected) => {
    useStore({ initial });
    const build = vi.fn((name: string | undefined) => entry(name || 'Unbekannt', 500));
    const filed = await finishGame(build);
    expect(build).toHaveBeenCalledWith(expected);
    expect(storedList()).toEqual([filed]);
    expect(filed.name).toBe(expected || 'Unbekannt');
  });

  it('reads the name from the store, not from what was loaded earlier', async () => {
    await savePlayerName('Ada');
    const copy = await loadGameSettings(defaults());
    await savePlayerName('Bo');
    await finishGame((name) => entry(name ?? 'Unbekannt', 100));
    expect(copy.name).toBe('Ada');
    expect(storedList()[0]!.name).toBe('Bo');
  });
});

describe('store failures', () => {
  it('a failing set stops the sequence: it rejects and stores nothing', async () => {
    useStore({ initial: { [HIGHSCORES]: JSON.stringify([entry('Old', 5)]) }, fail: ['set'] });
    await expect(finishGame((name) => entry(name ?? 'Unbekannt', 100))).rejects.toThrow();
    await expect(savePlayerName('Ada')).rejects.toThrow();
    await expect(saveGameSettings({ maxFails: 2 })).rejects.toThrow();
    expect(storedList()).toEqual([entry('Old', 5)]);
    expect(store.values.has(SETTINGS)).toBe(false);
  });

  it('a failing get stops before anything is built or written', async () => {
    useStore({ fail: ['get'] });
    const build = vi.fn(() => entry('X', 1));
    await expect(finishGame(build)).rejects.toThrow();
    await expect(savePlayerName('Ada')).rejects.toThrow();
    await expect(loadGameSettings(defaults())).rejects.toThrow();
    await expect(saveGameSettings({ maxFails: 2 })).rejects.toThrow();
    await expect(loadHighscores()).rejects.toThrow();
    expect(build).not.toHaveBeenCalled();
    expect(store.log.filter((op) => !op.startsWith('get'))).toEqual([]);
  });

  it('a failing remove rejects and keeps the list', async () => {
    useStore({ initial: { [HIGHSCORES]: '[]' }, fail: ['remove'] });
    await expect(clearHighscores()).rejects.toThrow();
    expect(store.values.get(HIGHSCORES)).toBe('[]');
  });

  it('sequences after a failed one still run', async () => {
    useStore({ fail: ['set'] });
    await expect(savePlayerName('Ada')).rejects.toThrow();
    store.failing.clear();
    await savePlayerName('Bo');
    expect(store.values.get(SETTINGS)).toBe('{"name":"Bo"}');
  });
});

describe('one sequence at a time', () => {
  it('with a slow store, sequences started together neither interleave nor lose writes', async () => {
    useStore({ latencyMs: 5 });
    const started = [
      recordHighscore(entry('A', 100)),
      savePlayerName('Bo'),
      finishGame((name) => entry(name ?? 'Unbekannt', 200)),
      recordHighscore(entry('C', 100)),
      clearHighscores(),
      finishGame((name) => entry(name ?? 'Unbekannt', 50)),
    ];
    await Promise.all(started);
    expect(storedList()).toEqual([entry('Bo', 50)]);
    expect(store.log).toEqual([
      'get rw2_highscores', 'set rw2_highscores',
      'get rw2_settings', 'set rw2_settings',
      'get rw2_settings', 'get rw2_highscores', 'set rw2_highscores',
      'get rw2_highscores', 'set rw2_highscores',
      'remove rw2_highscores',
      'get rw2_settings', 'get rw2_highscores', 'set rw2_highscores',
    ]);
  });

  it('with a slow store, concurrent entries all land in the list', async () => {
    useStore({ latencyMs: 2 });
    await Promise.all([recordHighscore(entry('A', 1)), recordHighscore(entry('B', 2)), recordHighscore(entry('C', 1))]);
    expect(storedList().map((e) => e.name)).toEqual(['B', 'A', 'C']);
  });
});

describe('records not written by the program', () => {
  const GARBAGE = ['not json', '{"name":', 'null', '42', '"Ada"', '[{"name":"Ada"}]', 'true'];

  it.each(GARBAGE)('settings holding %j: read as missing, list untouched, replaced by a write', async (text) => {
    const list = JSON.stringify([entry('Old', 5)]);
    useStore({ initial: { [SETTINGS]: text, [HIGHSCORES]: list } });
    expect(await loadGameSettings(defaults())).toEqual(DEFAULT_SETTINGS);
    expect(await loadPlayerName()).toBeUndefined();
    await finishGame((name) => entry(name ?? 'Unbekannt', 1));
    expect(store.values.get(SETTINGS)).toBe(text);
    expect(storedList().map((e) => e.name)).toEqual(['Old', 'Unbekannt']);

    await savePlayerName('Ada');
    expect(store.values.get(SETTINGS)).toBe('{"name":"Ada"}');
    useStore({ initial: { [SETTINGS]: text } });
    await saveGameSettings({ maxFails: 6 });
    expect(store.values.get(SETTINGS)).toBe('{"name":"","direction":"DE→EN","category":"Alle","maxFails":6}');
  });

  it.each(['not json', '{"name":"Ada"}', 'null', '"[]"', '[1, "x", null, []]'])(
    'highscores holding %j: read as empty, settings untouched, replaced by the next game',
    async (text) => {
      useStore({ initial: { [HIGHSCORES]: text, [SETTINGS]: '{"name":"Ada"}' } });
      expect(await loadHighscores()).toEqual([]);
      expect(store.values.get(HIGHSCORES)).toBe(text);
      expect(await loadPlayerName()).toBe('Ada');
      await finishGame((name) => entry(name ?? 'Unbekannt', 7));
      expect(store.values.get(HIGHSCORES)).toBe(JSON.stringify([entry('Ada', 7)]));
      expect(store.values.get(SETTINGS)).toBe('{"name":"Ada"}');
    },
  );

  it('a list with some stray members keeps its well-formed entries', async () => {
    useStore({ initial: { [HIGHSCORES]: JSON.stringify([entry('A', 300), 5, null, entry('B', 100), 'x', [entry('C', 1)]]) } });
    expect((await loadHighscores()).map((e) => e.name)).toEqual(['A', 'B']);
    await recordHighscore(entry('New', 200));
    expect(storedList().map((e) => e.name)).toEqual(['A', 'New', 'B']);
  });

  it('entries with a score that is no number rank last and keep the ranking consistent', async () => {
    const odd = [{ ...entry('NoScore', 0), score: 'x' }, entry('A', 10), { name: 'Bare' }];
    useStore({ initial: { [HIGHSCORES]: JSON.stringify(odd) } });
    await recordHighscore(entry('New', 10));
    expect(storedList().map((e) => e.name)).toEqual(['A', 'New', 'NoScore', 'Bare']);
  });
});
