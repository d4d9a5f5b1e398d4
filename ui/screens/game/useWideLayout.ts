import { useEffect, useMemo, useState } from 'preact/hooks';
import { roundSizesFor, type RoundSizes } from './roundSizes';
import { useWindowSize } from './useWindowSize';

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

/** Figure and keys for the window as it is; follows it as it is resized. */
export function useRoundSizes(wide: boolean): RoundSizes {
  const { width, height } = useWindowSize();
  return useMemo(() => roundSizesFor(wide, width, height), [wide, width, height]);
}
