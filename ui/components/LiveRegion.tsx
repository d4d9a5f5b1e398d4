import { useEffect, useRef } from 'preact/hooks';
import type { JSX } from 'preact';

/** How long a window that draws no frames (minimised) waits before its region takes the text. */
const UNDRAWN_WINDOW_MS = 1000;

interface LiveRegionProps {
  text: string;
  style: JSX.CSSProperties;
}

/**
 * A polite live region that takes its text after the frame showing the change the text tells
 * of. Laid out in the same frame as that change, the region's new text makes the web view lay
 * out and repaint the whole screen instead of the few parts that changed, which delays a letter
 * on screen by a frame or more.
 */
export function LiveRegion({ text, style }: LiveRegionProps) {
  const region = useRef<HTMLDivElement>(null);
  useEffect(() => {
    let done = false;
    const write = () => {
      if (done) return;
      done = true;
      if (region.current) region.current.textContent = text;
    };
    let afterFrame = 0;
    const frame = requestAnimationFrame(() => {
      afterFrame = window.setTimeout(write);
    });
    const undrawn = window.setTimeout(write, UNDRAWN_WINDOW_MS);
    return () => {
      done = true;
      cancelAnimationFrame(frame);
      clearTimeout(afterFrame);
      clearTimeout(undrawn);
    };
  }, [text]);
  return <div ref={region} class="liveRegion" role="status" aria-live="polite" style={style} />;
}
