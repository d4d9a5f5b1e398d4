// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ScreenErrorBoundary } from './ScreenErrorBoundary';

function Broken(): never {
  throw new Error('kaputt');
}

const root = document.createElement('div');
document.body.appendChild(root);
afterEach(() => act(() => render(null, root)));

describe('ScreenErrorBoundary', () => {
  it('shows a message with a way home instead of a blank window when a screen fails to draw', () => {
    const onHome = vi.fn();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    act(() =>
      render(
        <ScreenErrorBoundary onHome={onHome}>
          <Broken />
        </ScreenErrorBoundary>,
        root,
      ),
    );
    expect(root.querySelector('[role="alert"]')?.textContent).toContain('Diese Seite konnte nicht angezeigt werden.');
    const home = root.querySelector<HTMLElement>('button')!;
    expect(home.textContent).toBe('Zur Startseite');
    act(() => home.click());
    expect(onHome).toHaveBeenCalledTimes(1);
  });

  it('draws a working screen unchanged', () => {
    act(() =>
      render(
        <ScreenErrorBoundary onHome={() => undefined}>
          <p class="screen">Spiel</p>
        </ScreenErrorBoundary>,
        root,
      ),
    );
    expect(root.innerHTML).toBe('<p class="screen">Spiel</p>');
  });
});
