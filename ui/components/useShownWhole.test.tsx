// @vitest-environment happy-dom
import { render } from 'preact';
import { useRef } from 'preact/hooks';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SHOWN_AT_LATEST_MS, useShownWhole } from './useShownWhole';

function Screen({ ready }: { ready: boolean }) {
  const screen = useRef<HTMLDivElement>(null);
  const shown = useShownWhole(screen, ready);
  return (
    <div ref={screen} data-shown={String(shown)}>
      <img src="picture.png" alt="" />
    </div>
  );
}

let root: HTMLElement;
let decoded: (() => void) | undefined;
beforeEach(() => {
  vi.useFakeTimers();
  root = document.createElement('div');
  document.body.appendChild(root);
  decoded = undefined;
  vi.spyOn(HTMLImageElement.prototype, 'decode').mockImplementation(() => new Promise<void>((done) => (decoded = done)));
});
afterEach(() => {
  act(() => render(null, root));
  root.remove();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

const shown = () => root.querySelector('div')!.dataset.shown;

describe('a screen shown whole', () => {
  it('stays hidden until what it reads is there and its pictures are decoded', async () => {
    act(() => render(<Screen ready={false} />, root));
    expect(shown()).toBe('false');
    act(() => render(<Screen ready />, root));
    expect(shown()).toBe('false');
    await act(async () => {
      decoded!();
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(shown()).toBe('true');
  });

  it('starts decoding in the commit that makes it ready, before any frame is drawn', () => {
    render(<Screen ready={false} />, root);
    expect(HTMLImageElement.prototype.decode).not.toHaveBeenCalled();
    render(<Screen ready />, root);
    expect(HTMLImageElement.prototype.decode).toHaveBeenCalledTimes(1);
  });

  it('shows itself at the latest after a while when a picture never comes', async () => {
    act(() => render(<Screen ready />, root));
    await act(async () => {
      vi.advanceTimersByTime(SHOWN_AT_LATEST_MS - 1);
    });
    expect(shown()).toBe('false');
    await act(async () => {
      vi.advanceTimersByTime(1);
    });
    expect(shown()).toBe('true');
  });
});
