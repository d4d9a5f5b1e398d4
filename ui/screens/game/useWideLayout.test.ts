import { describe, expect, it } from 'vitest';
import { roundSizesFor, sideWidthFor } from './roundSizes';

describe('figure and keys in windows of other sizes', () => {
  it.each([
    // low windows and the single column keep the own sizes
    [true, 900, 600, 220, null],
    [true, 1366, 749, 220, null],
    [false, 1000, 1400, 220, null],
    [false, 800, 600, 220, null],
    // higher windows of two columns grow both
    [true, 1366, 768, 331, 38],
    [true, 1920, 1080, 612, 58],
    [true, 1600, 900, 450, 46],
    // a narrow side column keeps the keys at their own size; a narrow main column bounds the figure
    [true, 1280, 1024, 445, 36],
    [true, 1024, 1299, 293, 36],
  ])('two columns %s, %d × %d: figure %d, key %s', (wide, width, height, figure, key) => {
    expect(roundSizesFor(wide, width, height)).toEqual({ figure, key });
  });

  it('fits eleven grown keys and their margins into the side column at every width', () => {
    for (let width = 860; width <= 3840; width += 7) {
      const { key } = roundSizesFor(true, width, 1200);
      expect(11 * (key! + 6) + 38, `at ${width}`).toBeLessThanOrEqual(sideWidthFor(width));
    }
  });
});
