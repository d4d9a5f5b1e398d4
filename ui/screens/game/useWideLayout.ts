import { useEffect, useState } from 'preact/hooks';

/**
 * Windows too low for the single column (its content is about 1230 high at 900 wide) but wide
 * enough for two: there the play stands in two columns so that a whole round is in sight.
 */
export const WIDE_LAYOUT_QUERY = '(min-width: 860px) and (max-height: 1299px)';

/** Whether the game screen stands in two columns; follows the window as it is resized. */
export function useWideLayout(): boolean {
  const [wide, setWide] = useState(() => window.matchMedia(WIDE_LAYOUT_QUERY).matches);
  useEffect(() => {
    const query = window.matchMedia(WIDE_LAYOUT_QUERY);
    const follow = () => setWide(query.matches);
    follow();
    query.addEventListener('change', follow);
    return () => query.removeEventListener('change', follow);
  }, []);
  return wide;
}

/** The figure's own size, and the largest it grows to in a high window of two columns. */
const FIGURE = { size: 220, largest: 440, fromHeight: 720, perPixel: 0.7 } as const;

/** Side of the figure for a window of this height: the default up to 720 high, larger above. */
export function figureSizeFor(wide: boolean, height: number): number {
  if (!wide) return FIGURE.size;
  const grown = FIGURE.size + (height - FIGURE.fromHeight) * FIGURE.perPixel;
  return Math.round(Math.min(FIGURE.largest, Math.max(FIGURE.size, grown)));
}

/** The figure's side for the window as it is; follows it as it is resized. */
export function useFigureSize(wide: boolean): number {
  const [height, setHeight] = useState(() => window.innerHeight);
  useEffect(() => {
    const follow = () => setHeight(window.innerHeight);
    window.addEventListener('resize', follow);
    return () => window.removeEventListener('resize', follow);
  }, []);
  return figureSizeFor(wide, height);
}
