// The Viking figure as a table of plain shapes, in figure units (one unit = size / 220).
// Kept free of the UI so the drawing can be checked number by number.

import { COLORS } from '../../../theme/theme';

export const DEFAULT_FIGURE_SIZE = 220;
export const DEFAULT_RUNE_COUNT = 8;
/** side margin of each rune: a plain length that does not scale */
export const RUNE_MARGIN = 3;

export const RUNES = ['ᚠ', 'ᚢ', 'ᚦ', 'ᚨ', 'ᚱ', 'ᚲ', 'ᚷ', 'ᚹ'] as const;
/**
 * Advance of each rune in the runic face, in ems, in the order of RUNES. Each rune is drawn in
 * a box of that width: one web view measures runic-only text as 0 wide, which would pile the
 * row up off centre.
 */
export const RUNE_ADVANCES = [0.681, 0.684, 0.525, 0.396, 0.501, 0.334, 0.586, 0.439] as const;
export const RUNE_SPENT = '#d9534f';
export const RUNE_LEFT = '#8fd19e';

/** radii of the four corners: top left, top right, bottom right, bottom left */
export type Radii = readonly [number, number, number, number];

export interface Piece {
  /** stable name of the piece, e.g. "face" or "axe-head" */
  name: string;
  /** 0 for the parts always drawn (rope, base bar), else the stage that adds it */
  stage: number;
  /** left edge, measured from the vertical centre line of the box */
  x: number;
  /** top edge, measured from the top of the box */
  y: number;
  width: number;
  height: number;
  fill: string;
  outline: { color: string; width: number } | null;
  radii: Radii;
  /** degrees, clockwise, about the piece's own centre */
  rotation: number;
  /** handle and head of the axe, the pieces that fall on a lost round */
  axe: boolean;
}

interface PieceShape {
  name: string;
  x: number;
  y: number;
  w: number;
  h: number;
  fill: string;
  outline?: [string, number];
  /** one radius for all corners, or [tl, tr, br, bl] */
  corners?: number | Radii;
  rotation?: number;
  axe?: boolean;
}

const STEEL = '#6f7075';
const STEEL_EDGE = '#54555a';
const SKIN = COLORS.light;
const LEATHER = '#4c3a2a';
const GOLD = COLORS.gold;

const ROPE: PieceShape = { name: 'rope', x: 18, y: 48, w: 3, h: 28, fill: '#d18c3f', corners: 2 };

const STAGES: readonly (readonly PieceShape[])[] = [
  // 1: the head
  [
    { name: 'face', x: 8, y: 70, w: 34, h: 34, fill: SKIN, outline: ['#e8d9b8', 2], corners: 17 },
    { name: 'helmet-dome', x: 8, y: 70, w: 34, h: 16, fill: STEEL, outline: [STEEL_EDGE, 2], corners: [17, 17, 0, 0] },
    { name: 'helmet-band', x: 8, y: 82, w: 34, h: 8, fill: '#90929a', outline: [STEEL, 2] },
    { name: 'rivet-1', x: 9, y: 84, w: 3.5, h: 3.5, fill: GOLD, corners: 2 },
    { name: 'rivet-2', x: 17, y: 84, w: 3.5, h: 3.5, fill: GOLD, corners: 2 },
    { name: 'rivet-3', x: 25, y: 84, w: 3.5, h: 3.5, fill: GOLD, corners: 2 },
    { name: 'horn-left', x: 4, y: 68, w: 10, h: 6, fill: SKIN, corners: 3, rotation: -25 },
    { name: 'horn-right', x: 36, y: 68, w: 10, h: 6, fill: SKIN, corners: 3, rotation: 25 },
    { name: 'beard', x: 10, y: 88, w: 30, h: 14, fill: LEATHER, corners: [0, 0, 14, 14] },
  ],
  // 2: the body
  [
    { name: 'neck', x: 23, y: 104, w: 4, h: 10, fill: SKIN, corners: 2 },
    { name: 'torso', x: 15, y: 114, w: 20, h: 40, fill: STEEL, outline: [STEEL_EDGE, 2], corners: 4 },
    { name: 'belt', x: 15, y: 132, w: 20, h: 6, fill: LEATHER },
    { name: 'buckle', x: 22, y: 131, w: 6, h: 8, fill: GOLD, corners: 2 },
  ],
  // 3: the left arm with the shield
  [
    { name: 'upper-arm-left', x: 6, y: 120, w: 18, h: 4, fill: STEEL, outline: [STEEL_EDGE, 2], corners: 2, rotation: 20 },
    { name: 'forearm-left', x: -2, y: 132, w: 18, h: 4, fill: STEEL, outline: [STEEL_EDGE, 2], corners: 2, rotation: 40 },
    { name: 'shield', x: -10, y: 140, w: 24, h: 24, fill: COLORS.wood, outline: [GOLD, 3], corners: 12 },
    { name: 'shield-boss', x: -1, y: 149, w: 6, h: 6, fill: GOLD, corners: 3 },
  ],
  // 4: the right arm with the axe
  [
    { name: 'upper-arm-right', x: 37, y: 120, w: 18, h: 4, fill: STEEL, outline: [STEEL_EDGE, 2], corners: 2, rotation: -20 },
    { name: 'forearm-right', x: 49, y: 132, w: 18, h: 4, fill: STEEL, outline: [STEEL_EDGE, 2], corners: 2, rotation: -40 },
    { name: 'axe-handle', x: 60, y: 140, w: 4, h: 26, fill: '#4b3425', corners: 2, axe: true },
    { name: 'axe-head', x: 56, y: 140, w: 16, h: 10, fill: '#9aa0a8', outline: [STEEL, 2], corners: [6, 0, 0, 6], axe: true },
  ],
  // 5 to 8: legs and boots
  [{ name: 'leg-left', x: 21, y: 154, w: 4, h: 26, fill: STEEL, outline: [STEEL_EDGE, 2], corners: 2, rotation: 10 }],
  [{ name: 'leg-right', x: 26, y: 154, w: 4, h: 26, fill: STEEL, outline: [STEEL_EDGE, 2], corners: 2, rotation: -10 }],
  [{ name: 'boot-left', x: 14, y: 180, w: 14, h: 6, fill: LEATHER, corners: 3 }],
  [{ name: 'boot-right', x: 28, y: 180, w: 14, h: 6, fill: LEATHER, corners: 3 }],
];

const BASE_BAR: PieceShape = {
  name: 'base-bar',
  x: -60,
  y: DEFAULT_FIGURE_SIZE - 10,
  w: 120,
  h: 10,
  fill: COLORS.wood,
  outline: ['#5a3b28', 2],
  corners: 4,
};

/** The frame picture, fitted whole into its square, at opacity 0.95. */
const FRAME = { x: -120, y: -14, width: 240, height: 240, opacity: 0.95 };

/** How far the axe falls and turns on a lost round. */
export const AXE_FALL = {
  drop: 80,
  turn: 65,
  durationMs: 700,
  // exact cubic Bézier forms of 1 − (1 − t)² and 1 − (1 − t)³
  dropEasing: 'cubic-bezier(0.3333, 0.6667, 0.6667, 1)',
  turnEasing: 'cubic-bezier(0.3333, 1, 0.6667, 1)',
} as const;

/**
 * Shrinks corner radii in proportion where the two radii on one side would exceed that side,
 * as rounded boxes are drawn.
 */
export function fitRadii(width: number, height: number, [tl, tr, br, bl]: Radii): Radii {
  const limits = [
    [width, tl + tr],
    [width, bl + br],
    [height, tl + bl],
    [height, tr + br],
  ] as const;
  let factor = 1;
  for (const [side, sum] of limits) if (sum > side) factor = Math.min(factor, side / sum);
  return [tl * factor, tr * factor, br * factor, bl * factor];
}

function toPiece(shape: PieceShape, stage: number, unit: number): Piece {
  const corners = shape.corners ?? 0;
  const radii: Radii = typeof corners === 'number' ? [corners, corners, corners, corners] : corners;
  const fitted = fitRadii(shape.w, shape.h, radii);
  return {
    name: shape.name,
    stage,
    x: shape.x * unit,
    y: shape.y * unit,
    width: shape.w * unit,
    height: shape.h * unit,
    fill: shape.fill,
    outline: shape.outline ? { color: shape.outline[0], width: shape.outline[1] * unit } : null,
    radii: fitted.map((r) => r * unit) as unknown as Radii,
    rotation: shape.rotation ?? 0,
    axe: shape.axe ?? false,
  };
}

export interface Rune {
  char: string;
  color: string;
  /** advance in ems */
  advance: number;
}

export interface FigureLayout {
  size: number;
  unit: number;
  frame: { x: number; y: number; width: number; height: number; opacity: number };
  /** rope, the stages reached, base bar: in drawing order */
  pieces: Piece[];
  runes: Rune[];
  runeFontSize: number;
  /** distance of the rune row's bottom edge below the bottom of the box */
  runeRowDrop: number;
}

export interface FigureInputs {
  fails?: number;
  maxFails?: number;
  size?: number;
  /** size of each rune in figure units; a larger rune hangs lower, clear of the base bar */
  runeSize?: number;
}

/** The runes' own size in figure units: in the face used, the glyphs are about two thirds of it high. */
export const DEFAULT_RUNE_SIZE = 12;
/** the rune row's bottom below the box at the runes' own size */
const RUNE_ROW_DROP = 18;

export function runeRow(fails: number, count: number): Rune[] {
  const runes: Rune[] = [];
  for (let i = 0; i < count; i++) {
    const kind = i % RUNES.length;
    runes.push({ char: RUNES[kind]!, color: i < fails ? RUNE_SPENT : RUNE_LEFT, advance: RUNE_ADVANCES[kind]! });
  }
  return runes;
}

export function figureLayout({
  fails = 0,
  maxFails = DEFAULT_RUNE_COUNT,
  size = DEFAULT_FIGURE_SIZE,
  runeSize = DEFAULT_RUNE_SIZE,
}: FigureInputs): FigureLayout {
  const unit = size / DEFAULT_FIGURE_SIZE;
  const pieces = [toPiece(ROPE, 0, unit)];
  STAGES.forEach((stagePieces, index) => {
    const stage = index + 1;
    if (fails >= stage) for (const shape of stagePieces) pieces.push(toPiece(shape, stage, unit));
  });
  pieces.push(toPiece(BASE_BAR, 0, unit));
  return {
    size,
    unit,
    frame: {
      x: FRAME.x * unit,
      y: FRAME.y * unit,
      width: FRAME.width * unit,
      height: FRAME.height * unit,
      opacity: FRAME.opacity,
    },
    pieces,
    runes: runeRow(fails, Math.max(0, Math.floor(maxFails))),
    runeFontSize: runeSize * unit,
    runeRowDrop: Math.max(RUNE_ROW_DROP, runeSize + 6) * unit,
  };
}
