import { useEffect, useMemo, useState } from 'preact/hooks';
import { useScreenActive } from '../../../navigation/NavigationContext';
import { FLAME_STEP_MS, FLAMES, flameLooks } from './flameEasing';

const flameStyle = {
  display: 'inline-block',
  fontSize: 18,
  margin: '0 4px',
  transformOrigin: 'center',
} as const;

/** Whether a media query matches, following its changes. */
function useMediaQuery(query: string): boolean {
  const list = useMemo(() => window.matchMedia(query), [query]);
  const [matches, setMatches] = useState(list.matches);
  useEffect(() => {
    const update = () => setMatches(list.matches);
    list.addEventListener('change', update);
    return () => list.removeEventListener('change', update);
  }, [list]);
  return matches;
}

function usePageVisible(): boolean {
  const [visible, setVisible] = useState(() => document.visibilityState !== 'hidden');
  useEffect(() => {
    const update = () => setVisible(document.visibilityState !== 'hidden');
    document.addEventListener('visibilitychange', update);
    return () => document.removeEventListener('visibilitychange', update);
  }, []);
  return visible;
}

/**
 * Milliseconds since the flames first showed, advanced on a beat of `FLAME_STEP_MS` while
 * `running`: one timer and one repaint per beat for all three flames, where following every
 * display frame would keep the web view repainting for as long as a player thinks.
 */
function useFlameClock(running: boolean): number {
  const startedAt = useMemo(() => performance.now(), []);
  const [beat, setBeat] = useState(0);
  useEffect(() => {
    if (!running) return;
    let timer = 0;
    const tick = () => {
      const elapsed = performance.now() - startedAt;
      const current = Math.floor(elapsed / FLAME_STEP_MS);
      setBeat(current);
      timer = window.setTimeout(tick, (current + 1) * FLAME_STEP_MS - elapsed);
    };
    tick();
    return () => window.clearTimeout(timer);
  }, [running, startedAt]);
  return beat * FLAME_STEP_MS;
}

/**
 * Three flickering flames. They stop while the screen is covered or the window hidden and go
 * on in step with the time since they first showed; reduced motion holds them at their start
 * looks.
 */
export function Flames() {
  const shown = useScreenActive();
  const visible = usePageVisible();
  const still = useMediaQuery('(prefers-reduced-motion: reduce)');
  const elapsed = useFlameClock(shown && visible && !still);
  const looks = flameLooks(still ? 0 : elapsed);
  return (
    <div class="flames" aria-hidden="true" style={{ display: 'flex', flexDirection: 'row', justifyContent: 'center', marginTop: 6 }}>
      {FLAMES.map((_, i) => (
        <span key={i} class="flame" style={{ ...flameStyle, transform: `scale(${looks[i]!.scale})`, opacity: looks[i]!.opacity }}>
          🔥
        </span>
      ))}
    </div>
  );
}
