import { useLayoutEffect, useState } from 'preact/hooks';
import { afterDrawn } from './afterDrawn';

/**
 * `value` a drawn frame late: a change shows in the frame after the one that shows the changes
 * made with it. The web view repaints the box around everything changed in one frame, so a part
 * far from the others, drawn a frame later, keeps that box and its drawing time small.
 */
export function useFrameLater<T>(value: T): T {
  const [later, setLater] = useState(value);
  useLayoutEffect(() => {
    if (Object.is(later, value)) return;
    return afterDrawn(() => setLater(() => value));
  }, [value, later]);
  return later;
}
