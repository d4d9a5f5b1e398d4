import { useEffect, useRef } from 'preact/hooks';
import type { JSX } from 'preact';
import { afterDrawn } from './afterDrawn';

interface LiveRegionProps {
  /** null: what the region says stays as it is */
  text: string | null;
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
    if (text === null) return;
    return afterDrawn(() => {
      if (region.current) region.current.textContent = text;
    });
  }, [text]);
  return <div ref={region} class="liveRegion" role="status" aria-live="polite" style={style} />;
}
