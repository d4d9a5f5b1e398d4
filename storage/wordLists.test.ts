import { describe, expect, it } from 'vitest';
import type { WordList } from '../rules/types';
import { deleteWordList, loadWordLists, recordHighscore, saveWordList, setStore } from './index';
import { createMemoryStore, type MemoryStoreOptions } from './testing/memoryStore';

const KEY = 'rw2_wordlists';
const OTHERS = {
  rw2_settings: '{"name":"Ada","direction":"EN→DE","category":"Englisch 5a","maxFails":3}',
  rw2_highscores: '[{"name":"Ada","score":100,"date":"2024-05-01","direction":"DE→EN","category":"Alle"}]',
};

function useStore(options: MemoryStoreOptions = {}) {
  const store = createMemoryStore({ ...options, initial: { ...OTHERS, ...options.initial } });
  setStore(store);
  return store;
}

const list = (name: string, ...pairs: [string, string][]): WordList => ({ name, pairs: pairs.map(([de, en]) => ({ de, en })) });
const names = (lists: WordList[]) => lists.map((l) => l.name);

describe('saving and deleting', () => {
  it('stores compactly in German order of names, replaces by name only when allowed, and leaves the other records alone', async () => {
    const store = useStore();
    expect(await saveWordList(list('Unit 2', ['heiß', 'hot']))).toEqual({ saved: true, replaced: false });
    expect(await saveWordList(list('Äpfel', ['der Apfel', 'apple']))).toEqual({ saved: true, replaced: false });
    const replacement = list('Unit 2', ['die Straße', 'street'], ['kalt', 'cold']);
    const before = store.values.get(KEY);
    expect(await saveWordList(replacement)).toEqual({ saved: false, existing: list('Unit 2', ['heiß', 'hot']) });
    expect(store.values.get(KEY)).toBe(before);
    expect(await saveWordList(replacement, { replace: true })).toEqual({ saved: true, replaced: true });
    expect(store.values.get(KEY)).toBe(
      '[{"name":"Äpfel","pairs":[["der Apfel","apple"]]},{"name":"Unit 2","pairs":[["die Straße","street"],["kalt","cold"]]}]',
    );
    expect(names(await loadWordLists())).toEqual(['Äpfel', 'Unit 2']);

    await deleteWordList('Äpfel');
    await deleteWordList('Gibt es nicht');
    expect(names(await loadWordLists())).toEqual(['Unit 2']);
    await deleteWordList('Unit 2');
    expect(store.values.has(KEY)).toBe(false);
    expect(Object.fromEntries(store.values)).toEqual(OTHERS);
  });

  it('checks against what is stored at that moment and writes nothing it refuses', async () => {
    const twenty = Array.from({ length: 20 }, (_, i) => ({ name: `Liste ${i}`, pairs: [['der Hund', 'dog']] }));
    const store = useStore({ initial: { [KEY]: JSON.stringify(twenty) } });
    const before = store.values.get(KEY);
    expect(await saveWordList(list('Neu', ['die Katze', 'cat']))).toEqual({
      saved: false,
      problem: 'Es sind schon 20 Listen gespeichert. Lösche zuerst eine, bevor du eine neue speicherst.',
    });
    expect(await saveWordList(list('Tiere', ['die Katze', 'cat']))).toMatchObject({ saved: false });
    expect(store.values.get(KEY)).toBe(before);
    // a refusal comes before the question whether to replace
    expect(await saveWordList(list('Liste 7'))).toMatchObject({ saved: false, problem: expect.any(String) });
    expect(await saveWordList(list('Liste 7', ['die Katze', 'cat']), { replace: true })).toEqual({ saved: true, replaced: true });
  });
});

describe('a value not written by the program', () => {
  it.each(['not json', '{"name":"x"}', 'null', '"[]"', '[1,2]', '[{"name":"Tiere","pairs":[["a","b"]]}]'])(
    '%j reads as no lists, is replaced by the next save, and touches no other record',
    async (text) => {
      const store = useStore({ initial: { [KEY]: text } });
      expect(await loadWordLists()).toEqual([]);
      await deleteWordList('x');
      expect(store.values.get(KEY)).toBe(text);
      await saveWordList(list('Neu', ['der Hund', 'dog']));
      expect(store.values.get(KEY)).toBe('[{"name":"Neu","pairs":[["der Hund","dog"]]}]');
      expect(store.values.get('rw2_settings')).toBe(OTHERS.rw2_settings);
      expect(store.values.get('rw2_highscores')).toBe(OTHERS.rw2_highscores);
    },
  );
});

describe('store failures and order', () => {
  it('a refused read or write rejects and leaves the record as it was', async () => {
    const store = useStore({ initial: { [KEY]: '[{"name":"Alt","pairs":[["der Hund","dog"]]}]' }, fail: ['set', 'remove'] });
    await expect(saveWordList(list('Neu', ['die Katze', 'cat']))).rejects.toThrow();
    await expect(deleteWordList('Alt')).rejects.toThrow();
    store.failing.clear();
    store.failing.add('get');
    await expect(loadWordLists()).rejects.toThrow();
    store.failing.clear();
    expect(names(await loadWordLists())).toEqual(['Alt']);
  });

  it('runs one sequence at a time with the other records', async () => {
    const store = useStore({ latencyMs: 3 });
    await Promise.all([
      saveWordList(list('A', ['der Hund', 'dog'])),
      recordHighscore({ name: 'Bo', score: 5, date: '2024-05-02', direction: 'DE→EN', category: 'A' }),
      saveWordList(list('B', ['die Katze', 'cat'])),
      deleteWordList('A'),
    ]);
    expect(store.log).toEqual([
      `get ${KEY}`, `set ${KEY}`,
      'get rw2_highscores', 'set rw2_highscores',
      `get ${KEY}`, `set ${KEY}`,
      `get ${KEY}`, 'get rw2_players', 'get rw2_player1', 'get rw2_progress', 'get rw2_listening', `set ${KEY}`,
    ]);
    expect(names(await loadWordLists())).toEqual(['B']);
  });
});
