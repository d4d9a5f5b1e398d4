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
