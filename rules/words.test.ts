import { describe, expect, it } from 'vitest';
import { LETTERS, toUpper } from './letters';
import { WORDS } from './words';

const CATEGORY_COUNTS: [string, number][] = [
  ['Schule', 39],
  ['Tiere', 60],
  ['Alltag', 190],
  ['Natur', 14],
  ['Körper', 36],
  ['Unit5', 30],
  ['Unit6', 38],
  ['Unit7', 26],
  ['Essen', 28],
  ['Unit8', 15],
  ['Unit9', 35],
  ['Unit10', 33],
  ['Famile', 11],
  ['Wetter', 9],
  ['Kleidung', 14],
];

const texts = WORDS.flatMap((word) => [word.de, word.en]);

describe('WORDS', () => {
  it('holds 578 entries in 15 categories, in order of first appearance', () => {
    expect(WORDS).toHaveLength(578);
    expect([...new Set(WORDS.map((word) => word.cat))]).toEqual(CATEGORY_COUNTS.map(([cat]) => cat));
  });

  it.each(CATEGORY_COUNTS)('"%s" has %i entries', (cat, count) => {
    expect(WORDS.filter((word) => word.cat === cat)).toHaveLength(count);
  });

  it('keeps trailing spaces and every duplicate pair', () => {
    expect(texts.filter((text) => text.endsWith(' '))).toEqual(['immer noch ', 'wo ', 'hinausrennen ', 'to run out ']);
    const copies = new Map<string, number>();
    for (const { de, en } of WORDS) copies.set(`${de} – ${en}`, (copies.get(`${de} – ${en}`) ?? 0) + 1);
    const twice = [...copies].filter(([, n]) => n > 1);
    expect(twice).toHaveLength(12);
    expect(twice.every(([, n]) => n === 2)).toBe(true);
    expect(copies.get('Kuh – cow')).toBe(2);
  });

  it('holds only keyboard letters, spaces and the known punctuation after upper-casing', () => {
    const fixed = new Set([' ', ',', '/', '?', '(', ')', '´', '!', '-', '.', ':']);
    const strays = texts.flatMap((text) => [...toUpper(text)]).filter((ch) => !LETTERS.has(ch) && !fixed.has(ch));
    expect(strays).toEqual([]);
    expect(texts.filter((text) => text.includes('ß'))).toHaveLength(18);
    expect(texts.every((text) => text.length > 0)).toBe(true);
  });

  it('cannot be changed at run time', () => {
    expect(Object.isFrozen(WORDS)).toBe(true);
    expect(WORDS.every((word) => Object.isFrozen(word))).toBe(true);
  });
});
