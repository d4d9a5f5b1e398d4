import { useEffect, useRef } from 'preact/hooks';
import { flameLooks, type FlameLook } from './flameEasing';

const REDUCED_MOTION = '(prefers-reduced-motion: reduce)';

const flameStyle = {
  display: 'inline-block',
  fontSize: 18,
  margin: '0 4px',
  transformOrigin: 'center',
} as const;

function paint(elements: (HTMLSpanElement | null)[], looks: FlameLook[]): void {
  looks.forEach((look, i) => {
    const el = elements[i];
    if (!el) return;
    el.style.transform = `scale(${look.scale})`;
    el.style.opacity = String(look.opacity);
  });
}

/**
 * Three flickering flames. Each display frame sets their looks straight on the elements from
 * the elapsed time, so the screen around them is not redrawn. Reduced motion holds them still.
 */
export function Flames() {
  const flames = useRef<(HTMLSpanElement | null)[]>([]);

  useEffect(() => {
    let frame: number | undefined;
    let startedAt: number | undefined;
    const reduced = typeof window.matchMedia === 'function' ? window.matchMedia(REDUCED_MOTION) : null;

    const tick = (now: number) => {
      startedAt ??= now;
      paint(flames.current, flameLooks(now - startedAt));
      frame = window.requestAnimationFrame(tick);
    };
    const run = () => {
      if (frame !== undefined) window.cancelAnimationFrame(frame);
      frame = undefined;
      if (reduced?.matches) paint(flames.current, flameLooks(0));
      else frame = window.requestAnimationFrame(tick);
    };

    run();
    reduced?.addEventListener?.('change', run);
    return () => {
      reduced?.removeEventListener?.('change', run);
      if (frame !== undefined) window.cancelAnimationFrame(frame);
    };
  }, []);

  const initial = flameLooks(0);
  return (
    <div class="flames" aria-hidden="true" style={{ display: 'flex', flexDirection: 'row', justifyContent: 'center', marginTop: 6 }}>
      {initial.map((look, i) => (
        <span
          key={i}
          class="flame"
          ref={(el) => {
            flames.current[i] = el;
          }}
          style={{ ...flameStyle, transform: `scale(${look.scale})`, opacity: look.opacity }}
        >
          🔥
        </span>
      ))}
    </div>
  );
}
