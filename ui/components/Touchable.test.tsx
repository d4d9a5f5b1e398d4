// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RuneButton } from './RuneButton';
import { Touchable } from './Touchable';
import { WoodCard } from './WoodCard';

let root: HTMLElement;
beforeEach(() => {
  root = document.createElement('div');
  document.body.appendChild(root);
});
afterEach(() => {
  act(() => render(null, root));
  root.remove();
  vi.useRealTimers();
});

function mount(node: preact.ComponentChild): HTMLElement {
  act(() => render(node, root));
  return root.querySelector<HTMLElement>('button') ?? (root.firstElementChild as HTMLElement);
}

function key(el: HTMLElement, type: 'keydown' | 'keyup', k: string, repeat = false) {
  act(() => {
    el.dispatchEvent(new KeyboardEvent(type, { key: k, repeat, bubbles: true, cancelable: true }));
  });
}

describe('Touchable', () => {
  it('dims at once on Enter key-down, presses on key-up, once, and keeps the Enter from window-wide key handling', () => {
    const onPress = vi.fn();
    const seenByWindow: string[] = [];
    const listener = (e: KeyboardEvent) => seenByWindow.push(`${e.type} ${e.key}`);
    window.addEventListener('keydown', listener);
    window.addEventListener('keyup', listener);
    const el = mount(<Touchable onPress={onPress}>Los</Touchable>);
    el.focus();

    key(el, 'keydown', 'Enter');
    key(el, 'keydown', 'Enter', true);
    expect(onPress).not.toHaveBeenCalled();
    expect(el.style.opacity).toBe('0.2');
    expect(el.style.transition).toMatch(/^opacity 0ms /);
    key(el, 'keyup', 'Enter');
    expect(onPress).toHaveBeenCalledTimes(1);
    expect(el.style.opacity).toBe('1');
    expect(el.style.transition).toMatch(/^opacity 250ms /);
    expect(seenByWindow).toEqual([]);

    window.removeEventListener('keydown', listener);
    window.removeEventListener('keyup', listener);
  });

  it('ignores an Enter released here that went down elsewhere, and the Space key', () => {
    const onPress = vi.fn();
    const el = mount(<Touchable onPress={onPress}>Los</Touchable>);
    key(el, 'keyup', 'Enter');
    key(el, 'keydown', ' ');
    key(el, 'keyup', ' ');
    expect(onPress).not.toHaveBeenCalled();
  });

  it('dims a pointer press only after 50 ms of holding, and restores on release anywhere', () => {
    vi.useFakeTimers();
    const el = mount(<Touchable restingOpacity={0.8}>Los</Touchable>);
    act(() => {
      el.dispatchEvent(new PointerEvent('pointerdown', { button: 0, isPrimary: true, bubbles: true }));
    });
    act(() => {
      vi.advanceTimersByTime(49);
    });
    expect(el.style.opacity).toBe('0.8');
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(el.style.opacity).toBe('0.2');
    expect(el.style.transition).toContain('150ms');
    act(() => {
      document.body.dispatchEvent(new PointerEvent('pointerup', { button: 0, bubbles: true }));
    });
    expect(el.style.opacity).toBe('0.8');
    expect(el.style.transition).toContain('250ms');
  });

  it('is a native button named by its label, in the focus order unless asked otherwise', () => {
    const el = mount(<Touchable label="Go back">←</Touchable>);
    expect([el.tagName, el.getAttribute('type'), el.getAttribute('aria-label'), el.tabIndex]).toEqual(['BUTTON', 'button', 'Go back', 0]);
    expect(el.style.cursor).toBe('pointer');
    expect(mount(<Touchable focusable={false}>Link</Touchable>).tabIndex).toBe(-1);
  });
});

describe('RuneButton', () => {
  it('is inert while disabled: dimmed to 0.6, no focus, no hand, no press by click or Enter', () => {
    const onPress = vi.fn();
    const el = mount(<RuneButton title="Los" onPress={onPress} disabled />);
    expect(el.style.opacity).toBe('0.6');
    expect((el as HTMLButtonElement).disabled).toBe(true);
    expect(el.getAttribute('aria-disabled')).toBe('true');
    expect(el.style.cursor).toBe('default');
    act(() => el.click());
    key(el, 'keydown', 'Enter');
    key(el, 'keyup', 'Enter');
    expect(onPress).not.toHaveBeenCalled();
  });

  it('runs again once enabled, and drops a press that was under way when disabled', () => {
    const onPress = vi.fn();
    const el = mount(<RuneButton title="Los" onPress={onPress} />);
    key(el, 'keydown', 'Enter');
    mount(<RuneButton title="Los" onPress={onPress} disabled />);
    mount(<RuneButton title="Los" onPress={onPress} />);
    key(el, 'keyup', 'Enter');
    expect(onPress).not.toHaveBeenCalled();
    act(() => el.click());
    expect(onPress).toHaveBeenCalledTimes(1);
  });
});

describe('WoodCard', () => {
  it('lays given entries over its defaults and keeps the others', () => {
    const el = mount(
      <WoodCard name="card" style={{ padding: 4, borderColor: '#caa26a' }}>
        x
      </WoodCard>,
    );
    expect(el.className).toBe('wood-card card');
    expect(el.style.padding).toBe('4px');
    expect(el.style.borderColor).toBe('#caa26a');
    expect(el.style.borderWidth).toBe('3px');
    expect(el.style.borderRadius).toBe('16px');
    expect(el.style.backgroundColor).toBe('#261a12');
    expect(el.style.boxShadow).toContain('4px 8px');
  });
});
