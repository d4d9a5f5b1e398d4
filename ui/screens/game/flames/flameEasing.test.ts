import { describe, expect, it } from 'vitest';
import { cycleValue, drawnOpacity, easeInOutQuad, FLAME_STEP_MS, FLAMES, flameLooks, MAX_DRAWN_OPACITY } from './flameEasing';

describe('easeInOutQuad', () => {
  it.each([
    [0, 0],
    [0.25, 0.125],
    [0.5, 0.5],
    [0.75, 0.875],
    [1, 1],
  ])('at %f covers %f of the way', (p, share) => {
    expect(easeInOutQuad(p)).toBeCloseTo(share, 12);
  });
});

describe('flame cycle', () => {
  // the left flame's scale: 1 → 1.2 → 1 with legs of 700 ms
  it.each([
    [0, 1],
    [175, 1.025],
    [350, 1.1],
    [700, 1.2],
    [875, 1.175],
    [1050, 1.1],
    [1399, 1 + 0.2 * 2 * (1 / 700) ** 2],
    [1400, 1],
    [1400 * 3 + 350, 1.1],
  ])('left scale at %i ms is %f', (t, value) => {
    expect(cycleValue(1, 1.2, 700, t)).toBeCloseTo(value, 9);
  });

  it('jumps back to the start value at each new cycle', () => {
    // the middle flame's scale ends its cycle at 1 and begins the next at 0.9
    expect(cycleValue(0.9, 1.15, 600, 1199.999)).toBeCloseTo(1, 5);
    expect(cycleValue(0.9, 1.15, 600, 1200)).toBe(0.9);
    // the right flame's opacity climbs to 1 and holds there through the second leg
    for (const t of [800, 1000, 1400, 1599]) expect(cycleValue(0.7, 1, 800, t)).toBe(1);
    expect(cycleValue(0.7, 1, 800, 1600)).toBe(0.7);
  });

  it('gives all three flames their own start values and leg lengths', () => {
    expect(flameLooks(0)).toEqual([
      { scale: 1, opacity: 0.8 },
      { scale: 0.9, opacity: 0.6 },
      { scale: 1.1, opacity: 0.7 },
    ]);
    // half-way through each flame's first leg
    const [left, middle, right] = [flameLooks(350)[0]!, flameLooks(300)[1]!, flameLooks(400)[2]!];
    expect(left.opacity).toBeCloseTo(0.9, 12);
    expect(middle.scale).toBeCloseTo(1.025, 12);
    expect(middle.opacity).toBeCloseTo(0.75, 12);
    expect(right.scale).toBeCloseTo(1.175, 12);
  });

  it('draws every flame below full opacity on every beat, and its look unchanged below that', () => {
    const gcd = (a: number, b: number): number => (b === 0 ? a : gcd(b, a % b));
    // every look that a beat can show comes within the time all cycles and the beat line up again
    const period = FLAMES.reduce((ms, f) => (ms * 2 * f.legMs) / gcd(ms, 2 * f.legMs), FLAME_STEP_MS);
    let reachedFull = false;
    for (let t = 0; t < period; t += FLAME_STEP_MS) {
      for (const { opacity } of flameLooks(t)) {
        reachedFull ||= opacity === 1;
        expect(drawnOpacity(opacity)).toBeLessThan(1);
        expect(drawnOpacity(opacity)).toBeCloseTo(opacity, 2);
        if (opacity < MAX_DRAWN_OPACITY) expect(drawnOpacity(opacity)).toBe(opacity);
      }
    }
    // the left and right flames do hold at 1 through their second legs
    expect(reachedFull).toBe(true);
  });
});
