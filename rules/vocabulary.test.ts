import { afterEach, describe, expect, it, vi } from 'vitest';
import { setRandomSource } from './random';
import { drawFor, fixDraws } from './testkit';
import { ALL_CATEGORIES, ALL_DIRECTIONS, categoryChoices, getRandomPair } from './vocabulary';
import { WORDS } from './words';

afterEach(() => {
  setRandomSource();
  vi.restoreAllMocks();
});

describe('choices', () => {
  it('lists "Alle", then the categories in German order without numeric ordering', () => {
    const expected = ['Alle', 'Alltag', 'Essen', 'Famile', 'Kleidung', 'Körper', 'Natur', 'Schule', 'Tiere']
      .concat(['Unit10', 'Unit5', 'Unit6', 'Unit7', 'Unit8', 'Unit9', 'Wetter']);
    expect(categoryChoices).toEqual(expected);
    expect(ALL_CATEGORIES).toEqual(expected);
    expect(ALL_DIRECTIONS).toEqual(['DE→EN', 'EN→DE', '🎧 Hören']);
  });
});

describe('getRandomPair', () => {
  it.each([
    { why: 'German prompt for DE→EN', category: 'Wetter', direction: 'DE→EN', r: drawFor(5, 9), pair: ['heiß', 'hot'] },
    { why: 'English prompt for EN→DE', category: 'Wetter', direction: 'EN→DE', r: drawFor(5, 9), pair: ['hot', 'heiß'] },
    { why: 'the English side heard and written when listening', category: 'Wetter', direction: '🎧 Hören', r: drawFor(5, 9), pair: ['hot', 'hot'] },
    { why: 'English prompt for a malformed direction', category: 'Wetter', direction: 'de→en', r: drawFor(5, 9), pair: ['hot', 'heiß'] },
    { why: 'English prompt without a direction', category: 'Wetter', direction: undefined, r: drawFor(5, 9), pair: ['hot', 'heiß'] },
    { why: 'the whole table for "Alle" (first)', category: 'Alle', direction: 'DE→EN', r: 0, pair: ['das Buch', 'book'] },
    { why: 'the whole table for "Alle" (last)', category: 'Alle', direction: 'DE→EN', r: drawFor(577, 578), pair: ['Mantel', 'coat'] },
    { why: 'the whole table for an empty category', category: '', direction: 'DE→EN', r: drawFor(577, 578), pair: ['Mantel', 'coat'] },
    { why: 'the whole table without a category', category: undefined, direction: 'DE→EN', r: drawFor(577, 578), pair: ['Mantel', 'coat'] },
    { why: 'trailing spaces kept (DE→EN)', category: 'Unit6', direction: 'DE→EN', r: drawFor(14, 38), pair: ['hinausrennen ', 'to run out '] },
    { why: 'trailing spaces kept (EN→DE)', category: 'Unit6', direction: 'EN→DE', r: drawFor(14, 38), pair: ['to run out ', 'hinausrennen '] },
    { why: 'the dash for a category in other case', category: 'wetter', direction: 'DE→EN', r: 0.5, pair: ['—', '—'] },
    { why: 'the dash for an unknown category', category: 'Familie', direction: 'DE→EN', r: 0.5, pair: ['—', '—'] },
  ])('$why', ({ category, direction, r, pair }) => {
    fixDraws(r);
    expect(getRandomPair(category, direction)).toEqual({ prompt: pair[0], answer: pair[1] });
  });

  it.each([
    { category: 'Tiere', pair: 'Kuh – cow', copies: 2 },
    { category: 'Alle', pair: 'Meer – sea', copies: 2 },
  ])('hits each entry of "$category" once in equal steps, so $pair comes $copies times', ({ category, pair, copies }) => {
    const pool = WORDS.filter((word) => category === 'Alle' || word.cat === category).map(({ de, en }) => `${de} – ${en}`);
    const draws = pool.map((_, i) => drawFor(i, pool.length));
    fixDraws(...draws);
    const drawn = draws.map(() => getRandomPair(category, 'DE→EN')).map(({ prompt, answer }) => `${prompt} – ${answer}`);
    expect(drawn).toEqual(pool);
    expect(drawn.filter((text) => text === pair)).toHaveLength(copies);
  });

  it('asks Math.random at each draw by default', () => {
    const random = vi.spyOn(Math, 'random').mockReturnValueOnce(0).mockReturnValueOnce(0.99);
    expect(getRandomPair('Kleidung', 'DE→EN').prompt).toBe('Hose');
    expect(getRandomPair('Kleidung', 'DE→EN').prompt).toBe('Mantel');
    expect(random).toHaveBeenCalledTimes(2);
  });
});
