import { useEffect, useMemo, useState } from 'preact/hooks';
import { useScreenActive } from '../../../navigation/NavigationContext';
import { FLAMES, flameAnimationName, flameKeyframes, flameLooks } from './flameEasing';

const KEYFRAMES = flameKeyframes();

const flameStyle = {
  display: 'inline-block',
  fontSize: 18,
  margin: '0 4px',
  transformOrigin: 'center',
} as const;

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
 * Three flickering flames, animated by the web view itself (CSS keyframes, no script per
 * frame). They stop while the screen is covered or the window hidden and go on in step with
 * the time since they first showed. Reduced motion (the page-wide `motion` rule) holds them at
 * their start looks.
 */
export function Flames() {
  const shown = useScreenActive();
  const visible = usePageVisible();
  const startedAt = useMemo(() => performance.now(), []);
  const running = shown && visible;
  // read once each time they start again, so a redraw of the card does not restart them
  const elapsed = useMemo(() => performance.now() - startedAt, [running, startedAt]);
  const initial = flameLooks(0);
  return (
    <div class="flames" aria-hidden="true" style={{ display: 'flex', flexDirection: 'row', justifyContent: 'center', marginTop: 6 }}>
      <style>{KEYFRAMES}</style>
      {FLAMES.map((flame, i) => {
        const cycle = 2 * flame.legMs;
        return (
          <span
            key={i}
            class="flame motion"
            style={{
              ...flameStyle,
              transform: `scale(${initial[i]!.scale})`,
              opacity: initial[i]!.opacity,
              animation: running ? `${flameAnimationName(i)} ${cycle}ms ${-(elapsed % cycle)}ms infinite` : 'none',
            }}
          >
            🔥
          </span>
        );
      })}
    </div>
  );
}
