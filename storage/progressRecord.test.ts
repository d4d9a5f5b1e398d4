import { describe, expect, it } from 'vitest';
import type { PairOrigin } from '../rules';
import { clearProgress, deleteWordList, loadProgress, recordRound, saveWordList, setStore } from './index';
import { createMemoryStore, type MemoryStoreOptions } from './testing/memoryStore';

const KEY = 'rw2_progress';
const LISTENING = 'rw2_listening';
const BUTTERFLY: PairOrigin = { source: 'Tiere', de: 'Schmetterling', en: 'butterfly' };
const SWORD: PairOrigin = { source: 'Wikinger', de: 'das Schwert', en: 'sword' };
const NOW = new Date(Date.UTC(2026, 0, 5, 10, 0, 0));

function useStore(options: MemoryStoreOptions = {}) {
  const store = createMemoryStore(options);
  setStore(store);
  return store;
}

describe('progress record', () => {
  it('stores compactly with its version, each memory as one array, times in seconds', async () => {
    const store = useStore();
    await recordRound(BUTTERFLY, 'DE→EN', 'again', NOW);
    const text = store.values.get(KEY)!;
    expect(text).toMatch(/^\{"version":1,"pairs":\[\["Tiere","Schmetterling","butterfly",0,1767607200,[\d.]+,[\d.]+,0,0,1,0,2,1767607200,1\]\]\}$/);
    const [memory] = await loadProgress();
    expect(memory).toMatchObject({ ...BUTTERFLY, direction: 'DE→EN', due: NOW.getTime(), misses: 1 });
  });

  it('reads back exactly what a round left, and a later round updates the same memory', async () => {
    useStore();
    const afterFirst = await recordRound(BUTTERFLY, 'EN→DE', 'good', NOW);
    expect(await loadProgress()).toEqual(afterFirst);
    const later = await recordRound(BUTTERFLY, 'EN→DE', 'good', new Date(afterFirst[0]!.due));
    expect(later).toHaveLength(1);
    expect(later[0]!.reps).toBe(2);
  });

  it.each([
    ['not JSON', '{"version":1,"pairs":[['],
    ['another version', '{"version":2,"pairs":[]}'],
    ['an array', '[["Tiere","Kuh","cow",0,1,1,1,0,0,1,0,1,1,0]]'],
    ['pairs not a list', '{"version":1,"pairs":{}}'],
    ['a number', '42'],
  ])('counts a value that is %s as no progress and leaves the other records alone', async (_, text) => {
    const others = { rw2_settings: '{"name":"Ada"}', rw2_highscores: '[]', rw2_wordlists: 'kaputt' };
    const store = useStore({ initial: { [KEY]: text, ...others } });
    expect(await loadProgress()).toEqual([]);
    await recordRound(BUTTERFLY, 'DE→EN', 'easy', NOW);
    expect(await loadProgress()).toHaveLength(1);
    for (const [key, value] of Object.entries(others)) expect(store.values.get(key)).toBe(value);
  });

  it('leaves out single malformed memories and keeps the sound ones', async () => {
    const sound = '["Tiere","Kuh","cow",1,1767607260,0.4,7.2,0,0,1,0,1,1767607200,1]';
    const bad = ['["Tiere","Kuh","cow",2,1,1,1,0,0,1,0,1,1,0]', '["Tiere",3,"cow",0,1,1,1,0,0,1,0,1,1,0]', '["Tiere","Kuh","cow",0,-1,1,1,0,0,1,0,1,1,0]', '[]'];
    useStore({ initial: { [KEY]: `{"version":1,"pairs":[${[...bad, sound].join(',')}]}` } });
    const memories = await loadProgress();
    expect(memories).toHaveLength(1);
    expect(memories[0]).toMatchObject({ de: 'Kuh', direction: 'EN→DE', due: 1767607260000 });
  });

  it('rejects a refused write and keeps what was stored', async () => {
    const store = useStore();
    await recordRound(BUTTERFLY, 'DE→EN', 'again', NOW);
    const before = store.values.get(KEY);
    store.failing.add('set');
    await expect(recordRound(BUTTERFLY, 'DE→EN', 'easy', NOW)).rejects.toThrow();
    expect(store.values.get(KEY)).toBe(before);
  });

  it('forgets the pairs of a deleted own list, and everything when reset', async () => {
    const store = useStore();
    await saveWordList({ name: 'Wikinger', pairs: [{ de: 'das Schwert', en: 'sword' }] });
    await recordRound(SWORD, 'DE→EN', 'again', NOW);
    await recordRound(BUTTERFLY, 'DE→EN', 'again', NOW);
    await deleteWordList('Wikinger');
    expect((await loadProgress()).map((m) => m.de)).toEqual(['Schmetterling']);
    // saved again after the delete, the list starts afresh
    await saveWordList({ name: 'Wikinger', pairs: [{ de: 'das Schwert', en: 'sword' }] });
    expect((await loadProgress()).map((m) => m.de)).toEqual(['Schmetterling']);
    await clearProgress();
    expect(store.values.has(KEY)).toBe(false);
  });

  it('keeps what was learned of the pairs a replacing list holds exactly so, and forgets the rest', async () => {
    useStore();
    const AXE: PairOrigin = { source: 'Wikinger', de: 'die Axt', en: 'axe' };
    const SHIP: PairOrigin = { source: 'Wikinger', de: 'das Schiff', en: 'ship' };
    await saveWordList({ name: 'Wikinger', pairs: [SWORD, AXE, SHIP] });
    for (const origin of [SWORD, AXE, SHIP, BUTTERFLY]) await recordRound(origin, 'DE→EN', 'again', NOW);
    await recordRound(AXE, 'EN→DE', 'good', NOW);
    await expect(saveWordList({ name: 'Wikinger', pairs: [AXE, { de: 'das Schiff', en: 'boat' }] })).resolves.toMatchObject({ saved: false });
    expect(await loadProgress()).toHaveLength(5);
    await saveWordList({ name: 'Wikinger', pairs: [AXE, { de: 'das Schiff', en: 'boat' }] }, { replace: true });
    expect((await loadProgress()).map((m) => `${m.de} ${m.direction}`)).toEqual(['die Axt DE→EN', 'Schmetterling DE→EN', 'die Axt EN→DE']);
  });

  it('keeps listening rounds in a record of their own, which a two-direction writer of the other never drops', async () => {
    const store = useStore();
    await recordRound(BUTTERFLY, '🎧 Hören', 'again', NOW);
    expect(store.values.has(KEY)).toBe(false);
    await recordRound(SWORD, 'DE→EN', 'good', new Date(NOW.getTime() + 60_000));
    await recordRound(BUTTERFLY, 'EN→DE', 'good', new Date(NOW.getTime() + 120_000));
    expect(store.values.get(KEY)).not.toContain('"Tiere","Schmetterling","butterfly",2');
    expect(store.values.get(LISTENING)).toMatch(/^\{"version":1,"pairs":\[\["Tiere","Schmetterling","butterfly",2,/);
    // the progress record rewritten as a version without listening writes it
    store.values.set(KEY, store.values.get(KEY)!.replace(/,\[\["Wikinger"[^\]]*\]/, ''));
    expect((await loadProgress()).map((m) => `${m.en} ${m.direction}`)).toEqual(['butterfly 🎧 Hören', 'sword DE→EN', 'butterfly EN→DE']);
    // a listening memory found in the other record (or the reverse) is no memory
    store.values.set(KEY, store.values.get(LISTENING)!);
    expect((await loadProgress()).map((m) => m.direction)).toEqual(['🎧 Hören']);
    await clearProgress();
    expect([store.values.has(KEY), store.values.has(LISTENING)]).toEqual([false, false]);
  });

  it('makes no listening record for a player who never listens, and forgets an own list there too', async () => {
    const store = useStore();
    await saveWordList({ name: 'Wikinger', pairs: [{ de: 'das Schwert', en: 'sword' }] });
    await recordRound(SWORD, 'DE→EN', 'again', NOW);
    expect(store.values.has(LISTENING)).toBe(false);
    await recordRound(SWORD, '🎧 Hören', 'again', NOW);
    await deleteWordList('Wikinger');
    expect(await loadProgress()).toEqual([]);
    expect([store.values.has(KEY), store.values.has(LISTENING)]).toEqual([false, false]);
  });
});
