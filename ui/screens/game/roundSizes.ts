// How large the figure and the keys are drawn in a window of two columns: their own sizes in a
// low window, and larger above, so that a high window's round uses its height.

/** Where the low window's arrangement (gameLayout.css) ends and the round starts to grow. */
const GROWS_FROM = 750;
const FIGURE = { size: 220, perPixel: 0.9, offset: -360, ofMainWidth: 0.6 } as const;
/** The keys' own side and how they grow with the height, up to what eleven keys in a row leave. */
const KEY = { size: 36, base: 40, perPixel: 0.1, margin: 3, cardFrame: 38, perRow: 11 } as const;
/** The side column's share of the play block's width (and its least width); the play block's padding and gap. */
const SIDE = { share: 0.4, least: 500, padding: 12, gap: 12 } as const;

export interface RoundSizes {
  /** side of the figure's box */
  figure: number;
  /** side of a key, or null for the keys' own size */
  key: number | null;
}

/** The side column's width in a window this wide, as the two-column layout's grid gives it. */
export function sideWidthFor(width: number): number {
  return Math.max(SIDE.least, SIDE.share * (width - 2 * SIDE.padding));
}

/** Figure and keys for a window of this size. */
export function roundSizesFor(wide: boolean, width: number, height: number): RoundSizes {
  if (!wide || height < GROWS_FROM) return { figure: FIGURE.size, key: null };
  const side = sideWidthFor(width);
  const mainWidth = width - 2 * SIDE.padding - SIDE.gap - side;
  const figure = Math.min(FIGURE.perPixel * height + FIGURE.offset, FIGURE.ofMainWidth * mainWidth);
  const keyRoom = Math.floor((side - KEY.cardFrame) / KEY.perRow) - 2 * KEY.margin - 1;
  const key = Math.min(KEY.base + (height - GROWS_FROM) * KEY.perPixel, keyRoom);
  return { figure: Math.round(Math.max(FIGURE.size, figure)), key: Math.max(KEY.size, Math.round(key)) };
}
