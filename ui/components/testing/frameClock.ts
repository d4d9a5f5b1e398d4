// The web view's frames under a test's control, for hooks that wait for a drawn frame.
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, vi } from 'vitest';

export interface FrameClock {
  /** where the test renders; emptied after each test */
  root(): HTMLElement;
  /** The web view draws a frame: its callbacks, then what waited for the drawing. */
  drawFrame(): void;
}

/** Fake timers and frames that come only when the test draws one, around each test of the file. */
export function frameClock(): FrameClock {
  let root: HTMLElement;
  let frames: FrameRequestCallback[] = [];
  beforeEach(() => {
    vi.useFakeTimers();
    frames = [];
    vi.spyOn(window, 'requestAnimationFrame').mockImplementation((callback) => frames.push(callback));
    root = document.createElement('div');
    document.body.appendChild(root);
  });
  afterEach(() => {
    act(() => render(null, root));
    root.remove();
    vi.restoreAllMocks();
    vi.useRealTimers();
  });
  return {
    root: () => root,
    drawFrame: () =>
      act(() => {
        for (const callback of frames.splice(0)) callback(performance.now());
        vi.advanceTimersByTime(0);
      }),
  };
}
