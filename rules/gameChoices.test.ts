import { describe, expect, it } from 'vitest';
import { DEFAULT_SETTINGS, withOfferedChoices } from './gameChoices';
import type { GameSettings } from './types';

describe('withOfferedChoices', () => {
  const own = ['Englisch 5a'];
  it.each([
    ['offered values stay', { direction: 'EN→DE', category: 'Tiere', maxFails: 2 }, { direction: 'EN→DE', category: 'Tiere', maxFails: 2 }],
    ['an own list stays', { category: 'Englisch 5a', maxFails: 7 }, { category: 'Englisch 5a', maxFails: 7 }],
    ['a huge maximum', { maxFails: 1_000_000_000 }, { maxFails: 6 }],
    ['a number of the wrong kind', { maxFails: '4' }, { maxFails: 6 }],
    ['maximum 0 and 1', { maxFails: 0, direction: 'de→en' }, { maxFails: 6, direction: 'DE→EN' }],
    ['a direction of the wrong kind, a category as a list', { direction: 5, category: ['Tiere'] }, { direction: 'DE→EN', category: 'Alle' }],
    ['a deleted own list or a misspelt category', { category: 'Englisch 6b' }, { category: 'Alle' }],
    ['a category in other case', { category: 'tiere' }, { category: 'Alle' }],
    ['null everywhere', { direction: null, category: null, maxFails: null }, { direction: 'DE→EN', category: 'Alle', maxFails: 6 }],
  ])('%s', (_, stored, expected) => {
    const settings = { ...DEFAULT_SETTINGS, name: 'Eva', extra: { x: [1] }, ...stored } as GameSettings;
    expect(withOfferedChoices(settings, own)).toEqual({ ...DEFAULT_SETTINGS, name: 'Eva', extra: { x: [1] }, ...expected });
  });

  it('keeps the name and further members exactly, whatever they hold', () => {
    const odd = { name: { not: 'text' }, direction: 'EN→DE', category: 'Alle', maxFails: 3, sound: false } as unknown as GameSettings;
    expect(withOfferedChoices(odd, [])).toEqual(odd);
  });
});
