import type { ComponentChildren, JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';

/** How a touchable area looks while held. */
export interface PressFeedback {
  pressedOpacity: number;
  /** a pointer press must last this long before the area dims */
  holdMs: number;
  dimMs: number;
  restoreMs: number;
  easing: string;
}

export const QUAD_EASE_IN_OUT = 'cubic-bezier(0.455, 0.03, 0.515, 0.955)';

export const DIM_ON_PRESS: PressFeedback = {
  pressedOpacity: 0.2,
  holdMs: 50,
  dimMs: 150,
  restoreMs: 250,
  easing: QUAD_EASE_IN_OUT,
};

export interface TouchableProps {
  onPress?: () => void;
  disabled?: boolean;
  /** style entry name(s), rendered as the element's class */
  name?: string;
  style?: JSX.CSSProperties;
  /** accessible name when the visible text is not the label */
  label?: string;
  /** opacity when not pressed */
  restingOpacity?: number;
  focusable?: boolean;
  /** pressed look; the dimming of every ordinary touchable area unless given */
  feedback?: PressFeedback;
  /** flows inside a line of text (a link in a paragraph) instead of standing as a box */
  inline?: boolean;
  /** on or off, for a control that stands for a choice: told to assistive technology as pressed */
  pressedState?: boolean;
  children?: ComponentChildren;
}

/**
 * The press behaviour shared by every pressable element: hand pointer, no text selection,
 * dimmed while held, the action on release over the element (a native click, so a press
 * released elsewhere runs nothing), Enter consumed on key-down and pressing on key-up.
 */
export function Touchable({
  onPress,
  disabled = false,
  name,
  style,
  label,
  restingOpacity = 1,
  focusable = true,
  feedback = DIM_ON_PRESS,
  inline = false,
  pressedState,
  children,
}: TouchableProps) {
  const [pressed, setPressed] = useState(false);
  const holdTimer = useRef<number | undefined>(undefined);
  const stopWatchingPointer = useRef<(() => void) | undefined>(undefined);
  const enterDown = useRef(false);

  const release = () => {
    if (holdTimer.current !== undefined) window.clearTimeout(holdTimer.current);
    holdTimer.current = undefined;
    stopWatchingPointer.current?.();
    stopWatchingPointer.current = undefined;
    setPressed(false);
  };
  useEffect(() => release, []);
  useEffect(() => {
    if (disabled) {
      enterDown.current = false;
      release();
    }
  }, [disabled]);

  // the press ends wherever the pointer is let go, also outside the element
  const watchPointerRelease = () => {
    const end = () => release();
    window.addEventListener('pointerup', end, true);
    window.addEventListener('pointercancel', end, true);
    stopWatchingPointer.current = () => {
      window.removeEventListener('pointerup', end, true);
      window.removeEventListener('pointercancel', end, true);
    };
  };

  const handlers: JSX.HTMLAttributes<HTMLDivElement> = disabled
    ? {}
    : {
        onPointerDown: (e) => {
          if (e.button !== 0 || !e.isPrimary) return;
          release();
          watchPointerRelease();
          if (feedback.holdMs <= 0) setPressed(true);
          else holdTimer.current = window.setTimeout(() => setPressed(true), feedback.holdMs);
        },
        onClick: () => onPress?.(),
        onKeyDown: (e) => {
          if (e.key !== 'Enter') return;
          e.preventDefault();
          e.stopPropagation();
          if (e.repeat) return;
          enterDown.current = true;
          setPressed(true);
        },
        onKeyUp: (e) => {
          if (e.key !== 'Enter') return;
          e.preventDefault();
          e.stopPropagation();
          // an Enter that went down elsewhere (before focus moved here) presses nothing
          if (!enterDown.current) return;
          enterDown.current = false;
          release();
          onPress?.();
        },
        onBlur: () => {
          enterDown.current = false;
          if (!stopWatchingPointer.current) release();
        },
      };

  // a span and a div take the same attributes here
  const Element = (inline ? 'span' : 'div') as 'div';
  return (
    <Element
      class={name ? `${name} touchable` : 'touchable'}
      role="button"
      aria-label={label}
      aria-disabled={disabled ? 'true' : undefined}
      aria-pressed={pressedState}
      tabIndex={disabled || !focusable ? undefined : 0}
      data-pressed={pressed ? 'true' : undefined}
      style={{
        ...style,
        cursor: disabled ? 'default' : 'pointer',
        userSelect: 'none',
        WebkitUserSelect: 'none',
        opacity: pressed ? feedback.pressedOpacity : restingOpacity,
        transition: `opacity ${pressed ? feedback.dimMs : feedback.restoreMs}ms ${feedback.easing}`,
      }}
      {...handlers}
    >
      {children}
    </Element>
  );
}
