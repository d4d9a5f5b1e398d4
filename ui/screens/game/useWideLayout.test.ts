import { describe, expect, it } from 'vitest';
import { figureSizeFor } from './useWideLayout';

describe('the figure in windows of other heights', () => {
  it.each([
    [true, 600, 220],
    [true, 720, 220],
    [true, 768, 254],
    [true, 1080, 440],
    [true, 1299, 440],
    [false, 1400, 220],
    [false, 600, 220],
  ])('in two columns %s at %d high: %d', (wide, height, size) => {
    expect(figureSizeFor(wide, height)).toBe(size);
  });
});
