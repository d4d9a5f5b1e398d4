import type { ComponentChildren, JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';

/** How a touchable area looks while held. */
export interface PressFeedback {
  pressedOpacity: number;
  /** a pointer press must last this long before the area dims */
  holdMs: number;
  /** the fade into the pressed look after a pointer press; an Enter press dims at once */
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
  /** ids of the elements whose text describes the area to assistive technology */
  describedBy?: string;
  /** language of the label and the content, where it is not the page's German */
  lang?: string;
  /** opacity when not pressed */
  restingOpacity?: number;
  focusable?: boolean;
  /** pressed look; the dimming of every ordinary touchable area unless given */
  feedback?: PressFeedback;
  /** flows inside a line of text (a link in a paragraph) instead of standing as a box */
  inline?: boolean;
  /** on or off, for a control that stands for a choice: told to assistive technology as pressed */
  pressedState?: boolean;
  /** for a control that opens a panel: whether it is open, told to assistive technology */
  expanded?: boolean;
  /** id of the element the control opens */
  controls?: string;
  children?: ComponentChildren;
}

/**
 * The press behaviour shared by every pressable element, on a native button: hand pointer, no
 * text selection, dimmed while held, the action on release over the element (a native click,
 * so a press released elsewhere runs nothing). Enter is consumed on key-down, dims at once and
 * presses on key-up; the button's own activation by Enter and Space is suppressed.
 */
export function Touchable({
  onPress,
  disabled = false,
  name,
  style,
  label,
  describedBy,
  lang,
  restingOpacity = 1,
  focusable = true,
  feedback = DIM_ON_PRESS,
  inline = false,
  pressedState,
  expanded,
  controls,
  children,
}: TouchableProps) {
  // how the area is held: by the Enter key it dims at once, by the pointer with a transition
  const [pressedBy, setPressedBy] = useState<'key' | 'pointer' | null>(null);
  const holdTimer = useRef<number | undefined>(undefined);
  const stopWatchingPointer = useRef<(() => void) | undefined>(undefined);
  const enterDown = useRef(false);

  const release = () => {
    if (holdTimer.current !== undefined) window.clearTimeout(holdTimer.current);
    holdTimer.current = undefined;
    stopWatchingPointer.current?.();
    stopWatchingPointer.current = undefined;
    setPressedBy(null);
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

  const handlers: JSX.HTMLAttributes<HTMLButtonElement> = disabled
    ? {}
    : {
        onPointerDown: (e) => {
          if (e.button !== 0 || !e.isPrimary) return;
          release();
          watchPointerRelease();
          if (feedback.holdMs <= 0) setPressedBy('pointer');
          else holdTimer.current = window.setTimeout(() => setPressedBy('pointer'), feedback.holdMs);
        },
        // a click does not move the focus to an area kept out of the focus order
        onMouseDown: focusable ? undefined : (e) => e.preventDefault(),
        onClick: () => onPress?.(),
        onKeyDown: (e) => {
          // the button would press itself on Space
          if (e.key === ' ') e.preventDefault();
          if (e.key !== 'Enter') return;
          // also keeps the button from pressing itself right away
          e.preventDefault();
          e.stopPropagation();
          if (e.repeat) return;
          enterDown.current = true;
          setPressedBy('key');
        },
        onKeyUp: (e) => {
          if (e.key === ' ') e.preventDefault();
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

  const pressed = pressedBy !== null;
  const transitionMs = pressedBy === 'key' ? 0 : pressed ? feedback.dimMs : feedback.restoreMs;
  return (
    <button
      type="button"
      class={name ? `${name} touchable` : 'touchable'}
      aria-label={label}
      aria-describedby={describedBy}
      lang={lang}
      disabled={disabled}
      aria-disabled={disabled ? 'true' : undefined}
      aria-pressed={pressedState}
      aria-expanded={expanded}
      aria-controls={controls}
      tabIndex={focusable ? undefined : -1}
      data-pressed={pressed ? 'true' : undefined}
      style={{
        // the page-wide styles take the button's own look away; it lays out like a box or a run of text
        display: inline ? 'inline' : 'block',
        ...style,
        cursor: disabled ? 'default' : 'pointer',
        userSelect: 'none',
        WebkitUserSelect: 'none',
        opacity: pressed ? feedback.pressedOpacity : restingOpacity,
        transition: `opacity ${transitionMs}ms ${feedback.easing}`,
      }}
      {...handlers}
    >
      {children}
    </button>
  );
}
