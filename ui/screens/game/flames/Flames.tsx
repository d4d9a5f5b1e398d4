import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { useScreenActive } from '../../../navigation/NavigationContext';
import { drawnOpacity, FLAME_STEP_MS, FLAMES, flameLooks } from './flameEasing';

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

/** Puts each flame's look at `elapsedMs` on its element. */
function showLooks(flames: HTMLElement | null, elapsedMs: number): void {
  if (!flames) return;
  const looks = flameLooks(elapsedMs);
  [...flames.children].forEach((flame, i) => {
    const { style } = flame as HTMLElement;
    style.transform = `scale(${looks[i]!.scale})`;
    style.opacity = String(drawnOpacity(looks[i]!.opacity));
  });
}

/**
 * Advances the flames inside `flames` on a beat of `FLAME_STEP_MS` while `running`, from the
 * time since they first showed: one timer and one repaint per beat for all three flames,
 * where following every display frame would keep the web view repainting for as long as a
 * player thinks. The looks go straight onto the elements, so a beat leaves no garbage.
 */
function useFlameBeat(flames: { current: HTMLElement | null }, running: boolean): void {
  const startedAt = useMemo(() => performance.now(), []);
  useEffect(() => {
    if (!running) return;
    let timer = 0;
    const tick = () => {
      const elapsed = performance.now() - startedAt;
      const beat = Math.floor(elapsed / FLAME_STEP_MS);
      showLooks(flames.current, beat * FLAME_STEP_MS);
      timer = window.setTimeout(tick, (beat + 1) * FLAME_STEP_MS - elapsed);
    };
    tick();
    return () => window.clearTimeout(timer);
  }, [running, startedAt, flames]);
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
  const flames = useRef<HTMLDivElement>(null);
  useFlameBeat(flames, shown && visible && !still);
  useEffect(() => {
    if (still) showLooks(flames.current, 0);
  }, [still]);
  // rendered with the start looks, which never change, so a redraw of the card leaves the
  // looks the beat has put on the elements alone
  const start = flameLooks(0);
  return (
    <div ref={flames} class="flames" aria-hidden="true" style={{ display: 'flex', flexDirection: 'row', justifyContent: 'center', marginTop: 6 }}>
      {FLAMES.map((_, i) => (
        <span key={i} class="flame" style={{ ...flameStyle, transform: `scale(${start[i]!.scale})`, opacity: drawnOpacity(start[i]!.opacity) }}>
          🔥
        </span>
      ))}
    </div>
  );
}
