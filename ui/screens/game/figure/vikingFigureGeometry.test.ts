import { describe, expect, it } from 'vitest';
import { AXE_FALL, figureLayout, fitRadii, RUNE_LEFT, RUNE_SPENT, type Piece } from './vikingFigureGeometry';

// name: x, y, width, height, fill, outline, radii after fitting [tl, tr, br, bl], rotation — at size 220
type Row = [string, number, number, number, number, string, [string, number] | null, [number, number, number, number], number];
const PIECES_AT_220: Row[] = [
  ['rope', 18, 48, 3, 28, '#d18c3f', null, [1.5, 1.5, 1.5, 1.5], 0],
  ['face', 8, 70, 34, 34, '#fff6dc', ['#e8d9b8', 2], [17, 17, 17, 17], 0],
  ['helmet-dome', 8, 70, 34, 16, '#6f7075', ['#54555a', 2], [16, 16, 0, 0], 0],
  ['helmet-band', 8, 82, 34, 8, '#90929a', ['#6f7075', 2], [0, 0, 0, 0], 0],
  ['rivet-1', 9, 84, 3.5, 3.5, '#caa26a', null, [1.75, 1.75, 1.75, 1.75], 0],
  ['rivet-2', 17, 84, 3.5, 3.5, '#caa26a', null, [1.75, 1.75, 1.75, 1.75], 0],
  ['rivet-3', 25, 84, 3.5, 3.5, '#caa26a', null, [1.75, 1.75, 1.75, 1.75], 0],
  ['horn-left', 4, 68, 10, 6, '#fff6dc', null, [3, 3, 3, 3], -25],
  ['horn-right', 36, 68, 10, 6, '#fff6dc', null, [3, 3, 3, 3], 25],
  ['beard', 10, 88, 30, 14, '#4c3a2a', null, [0, 0, 14, 14], 0],
  ['neck', 23, 104, 4, 10, '#fff6dc', null, [2, 2, 2, 2], 0],
  ['torso', 15, 114, 20, 40, '#6f7075', ['#54555a', 2], [4, 4, 4, 4], 0],
  ['belt', 15, 132, 20, 6, '#4c3a2a', null, [0, 0, 0, 0], 0],
  ['buckle', 22, 131, 6, 8, '#caa26a', null, [2, 2, 2, 2], 0],
  ['upper-arm-left', 6, 120, 18, 4, '#6f7075', ['#54555a', 2], [2, 2, 2, 2], 20],
  ['forearm-left', -2, 132, 18, 4, '#6f7075', ['#54555a', 2], [2, 2, 2, 2], 40],
  ['shield', -10, 140, 24, 24, '#8a5a3b', ['#caa26a', 3], [12, 12, 12, 12], 0],
  ['shield-boss', -1, 149, 6, 6, '#caa26a', null, [3, 3, 3, 3], 0],
  ['upper-arm-right', 37, 120, 18, 4, '#6f7075', ['#54555a', 2], [2, 2, 2, 2], -20],
  ['forearm-right', 49, 132, 18, 4, '#6f7075', ['#54555a', 2], [2, 2, 2, 2], -40],
  ['axe-handle', 60, 140, 4, 26, '#4b3425', null, [2, 2, 2, 2], 0],
  ['axe-head', 56, 140, 16, 10, '#9aa0a8', ['#6f7075', 2], [5, 0, 0, 5], 0],
  ['leg-left', 21, 154, 4, 26, '#6f7075', ['#54555a', 2], [2, 2, 2, 2], 10],
  ['leg-right', 26, 154, 4, 26, '#6f7075', ['#54555a', 2], [2, 2, 2, 2], -10],
  ['boot-left', 14, 180, 14, 6, '#4c3a2a', null, [3, 3, 3, 3], 0],
  ['boot-right', 28, 180, 14, 6, '#4c3a2a', null, [3, 3, 3, 3], 0],
  ['base-bar', -60, 210, 120, 10, '#8a5a3b', ['#5a3b28', 2], [4, 4, 4, 4], 0],
];

function expected(row: Row, scale: number): Omit<Piece, 'stage' | 'axe'> {
  const [name, x, y, width, height, fill, outline, radii, rotation] = row;
  return {
    name,
    x: x * scale,
    y: y * scale,
    width: width * scale,
    height: height * scale,
    fill,
    outline: outline ? { color: outline[0], width: outline[1] * scale } : null,
    radii: radii.map((r) => r * scale) as [number, number, number, number],
    rotation,
  };
}

const names = (pieces: Piece[]) => pieces.map((p) => p.name);

describe('figure pieces', () => {
  it.each([
    [220, 1],
    [110, 0.5],
  ])('at size %i every piece stands at its numbers, scaled by %f', (size, scale) => {
    const layout = figureLayout({ fails: 8, maxFails: 6, size });
    const actual = layout.pieces.map(({ stage: _s, axe: _a, ...rest }) => rest);
    const want = PIECES_AT_220.map((row) => expected(row, scale));
    expect(actual.length).toBe(want.length);
    actual.forEach((piece, i) => {
      const w = want[i]!;
      expect(piece.name).toBe(w.name);
      for (const key of ['x', 'y', 'width', 'height', 'rotation'] as const) expect(piece[key]).toBeCloseTo(w[key], 9);
      expect(piece.fill).toBe(w.fill);
      expect(piece.outline?.color).toBe(w.outline?.color);
      expect(piece.outline?.width ?? 0).toBeCloseTo(w.outline?.width ?? 0, 9);
      piece.radii.forEach((r, c) => expect(r).toBeCloseTo(w.radii[c]!, 9));
    });
    expect(layout.frame).toEqual({ x: -120 * scale, y: -14 * scale, width: 240 * scale, height: 240 * scale, opacity: 0.95 });
    expect(layout.runeFontSize).toBe(12 * scale);
    expect(layout.runeRowDrop).toBe(18 * scale);
    // the base bar rests on the bottom edge of the box
    const bar = layout.pieces.at(-1)!;
    expect(bar.y + bar.height).toBeCloseTo(size, 9);
  });

  it.each([
    [12, 110, 6, 9],
    [18, 220, 18, 24],
    [18, 330, 27, 36],
  ])('draws runes of %d units at size %d %d high, the row hanging %d below the box, clear of the base bar', (runeSize, size, font, drop) => {
    const layout = figureLayout({ runeSize, size });
    expect([layout.runeFontSize, layout.runeRowDrop]).toEqual([font, drop]);
    // the row's line box (1.2 of the font) starts below the box's bottom, where the base bar ends
    expect(drop - 1.2 * font).toBeGreaterThanOrEqual(0);
  });

  it('draws whole stages by the number of mistakes', () => {
    const at = (fails: number) => names(figureLayout({ fails }).pieces);
    expect(at(0)).toEqual(['rope', 'base-bar']);
    expect(at(3)).toEqual([
      'rope',
      'face', 'helmet-dome', 'helmet-band', 'rivet-1', 'rivet-2', 'rivet-3', 'horn-left', 'horn-right', 'beard',
      'neck', 'torso', 'belt', 'buckle',
      'upper-arm-left', 'forearm-left', 'shield', 'shield-boss',
      'base-bar',
    ]);
    const six = at(6);
    expect(six).toContain('leg-right');
    expect(six).not.toContain('boot-left');
    expect(at(12)).toEqual(at(8));
    expect(figureLayout({ fails: 4 }).pieces.filter((p) => p.axe).map((p) => p.name)).toEqual(['axe-handle', 'axe-head']);
  });
});

describe('rune row', () => {
  const row = (inputs: { fails?: number; maxFails?: number }) =>
    figureLayout(inputs).runes.map((r) => `${r.char}${r.color === RUNE_SPENT ? '!' : r.color === RUNE_LEFT ? '.' : '?'}`).join('');

  it.each([
    ['no mistakes, maximum not given: one rune of each kind, all left', {}, 'ᚠ.ᚢ.ᚦ.ᚨ.ᚱ.ᚲ.ᚷ.ᚹ.'],
    ['3 of 6 spent', { fails: 3, maxFails: 6 }, 'ᚠ!ᚢ!ᚦ!ᚨ.ᚱ.ᚲ.'],
    ['6 of 6 spent', { fails: 6, maxFails: 6 }, 'ᚠ!ᚢ!ᚦ!ᚨ!ᚱ!ᚲ!'],
    ['ten runes wrap round the list', { fails: 9, maxFails: 10 }, 'ᚠ!ᚢ!ᚦ!ᚨ!ᚱ!ᚲ!ᚷ!ᚹ!ᚠ!ᚢ.'],
    ['no runes', { fails: 2, maxFails: 0 }, ''],
  ])('%s', (_case, inputs, want) => {
    expect(row(inputs)).toBe(want);
  });
});

describe('fitRadii', () => {
  it.each([
    ['fits already', 10, 6, [3, 3, 3, 3], [3, 3, 3, 3]],
    ['too round for its width', 3, 28, [2, 2, 2, 2], [1.5, 1.5, 1.5, 1.5]],
    ['top corners only, too round for its height', 34, 16, [17, 17, 0, 0], [16, 16, 0, 0]],
    ['left corners only', 16, 10, [6, 0, 0, 6], [5, 0, 0, 5]],
  ] as const)('%s', (_case, w, h, radii, want) => {
    expect(fitRadii(w, h, radii)).toEqual(want);
  });
});

// the axe's easings are written as cubic Bézier curves; they must trace the intended formulas
function bezier(p1x: number, p1y: number, p2x: number, p2y: number, t: number): number {
  let lo = 0;
  let hi = 1;
  const at = (s: number, a: number, b: number) => 3 * (1 - s) ** 2 * s * a + 3 * (1 - s) * s * s * b + s ** 3;
  for (let i = 0; i < 60; i++) {
    const mid = (lo + hi) / 2;
    if (at(mid, p1x, p2x) < t) lo = mid;
    else hi = mid;
  }
  return at((lo + hi) / 2, p1y, p2y);
}
const controls = (css: string) => css.match(/[\d.]+/g)!.map(Number) as [number, number, number, number];

describe('axe easing', () => {
  it.each([0.1, 0.25, 0.5, 0.8])('at t = %f the drop follows a quadratic and the turn a cubic ease-out', (t) => {
    expect(bezier(...controls(AXE_FALL.dropEasing), t)).toBeCloseTo(1 - (1 - t) ** 2, 3);
    expect(bezier(...controls(AXE_FALL.turnEasing), t)).toBeCloseTo(1 - (1 - t) ** 3, 3);
  });
});
