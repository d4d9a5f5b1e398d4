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

/** Runs flame `index`'s cycle as if it had started `elapsed` ms ago. */
const flameAnimation = (index: number, cycleMs: number, elapsed: number) =>
  `${flameAnimationName(index)} ${cycleMs}ms ${-(elapsed % cycleMs)}ms infinite`;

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
 * frame), changing ten times a second: each display frame would cost the web view a repaint,
 * and the screen sits in front of a thinking player for minutes. They stop while the screen is
 * covered or the window hidden and go on in step with the time since they first showed.
 * Reduced motion (the page-wide `motion` rule) holds them at their start looks.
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
      {FLAMES.map((flame, i) => (
        <span
          key={i}
          class="flame motion"
          style={{
            ...flameStyle,
            transform: `scale(${initial[i]!.scale})`,
            opacity: initial[i]!.opacity,
            animation: running ? flameAnimation(i, 2 * flame.legMs, elapsed) : 'none',
          }}
        >
          🔥
        </span>
      ))}
    </div>
  );
}
