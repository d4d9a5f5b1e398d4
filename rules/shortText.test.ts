import { describe, expect, it } from 'vitest';
import { NAME_LENGTH_SHOWN, shortened } from './shortText';

describe('shortened', () => {
  const limit = NAME_LENGTH_SHOWN;
  it.each([
    ['a name that fits', 'Ingeborg', 'Ingeborg'],
    ['exactly the limit', 'x'.repeat(limit), 'x'.repeat(limit)],
    ['one character over', 'x'.repeat(limit + 1), `${'x'.repeat(limit - 1)}…`],
    ['4 MB', 'y'.repeat(4_000_000), `${'y'.repeat(limit - 1)}…`],
    // characters, not code units: a name of emoji at the limit is shown whole
    ['emoji at the limit', '🪓'.repeat(limit), '🪓'.repeat(limit)],
    ['emoji over the limit', '🪓'.repeat(limit + 1), `${'🪓'.repeat(limit - 1)}…`],
    ['a pair at the cut', `${'x'.repeat(limit - 2)}🪓🪓${'x'.repeat(500)}`, `${'x'.repeat(limit - 2)}🪓…`],
  ])('%s', (_, text, expected) => {
    expect(shortened(text)).toBe(expected);
  });

  it('keeps every pair whole wherever the text is cut', () => {
    for (let before = 0; before < 6; before++) {
      const text = 'e'.repeat(before) + '😀'.repeat(limit * 3);
      const shown = shortened(text);
      expect([...shown]).toHaveLength(limit);
      expect(shown).not.toMatch(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])/);
    }
  });
});
