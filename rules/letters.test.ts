import { describe, expect, it } from 'vitest';
import { KEYBOARD_ROWS, LETTERS, toUpper } from './letters';

describe('letter set', () => {
  it('is the German keyboard with ß: A–Z, Ä, Ö, Ü and ß', () => {
    expect(KEYBOARD_ROWS).toEqual(['QWERTZUIOPÜ', 'ASDFGHJKLÖÄ', 'YXCVBNMß']);
    expect([...LETTERS].sort()).toEqual([...'ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜß'].sort());
  });
});

describe('toUpper', () => {
  it.each([
    ['heiß', 'HEIß'],
    ['ß', 'ß'],
    ['nächster Löwe über', 'NÄCHSTER LÖWE ÜBER'],
    ['geht´s dir gut ?', 'GEHT´S DIR GUT ?'],
    ['hinausrennen ', 'HINAUSRENNEN '],
    ['—', '—'],
    ['', ''],
  ])('%j → %j, position for position', (text, upper) => {
    expect(toUpper(text)).toBe(upper);
    expect(toUpper(text)).toHaveLength(text.length);
  });
});
