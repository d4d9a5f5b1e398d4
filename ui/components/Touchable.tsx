import type { ComponentChildren, JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';

export interface TouchableProps {
  onPress?: () => void;
  disabled?: boolean;
  /** style entry name, rendered as the element's class */
  name?: string;
  style?: JSX.CSSProperties;
  /** accessible name when the visible text is not the label */
  label?: string;
  /** opacity when not pressed */
  restingOpacity?: number;
  focusable?: boolean;
  children?: ComponentChildren;
}

const HOLD_BEFORE_DIMMING_MS = 50;
const PRESSED_OPACITY = 0.2;

type Look = 'rest' | 'pressed';

/**
 * The press behaviour shared by every pressable element: hand pointer, no text selection,
 * dimmed while held, action on release, Enter consumed on key-down and pressing on key-up.
 */
export function Touchable({
  onPress,
  disabled = false,
  name,
  style,
  label,
  restingOpacity = 1,
  focusable = true,
  children,
}: TouchableProps) {
  const [look, setLook] = useState<Look>('rest');
  const holdTimer = useRef<number | undefined>(undefined);
  const enterDown = useRef(false);

  const clearHold = () => {
    if (holdTimer.current !== undefined) window.clearTimeout(holdTimer.current);
    holdTimer.current = undefined;
  };
  useEffect(() => clearHold, []);
  useEffect(() => {
    if (disabled) {
      clearHold();
      enterDown.current = false;
      setLook('rest');
    }
  }, [disabled]);

  const release = () => {
    clearHold();
    setLook('rest');
  };

  const handlers: JSX.HTMLAttributes<HTMLDivElement> = disabled
    ? {}
    : {
        onPointerDown: (e) => {
          if (e.button !== 0) return;
          clearHold();
          holdTimer.current = window.setTimeout(() => setLook('pressed'), HOLD_BEFORE_DIMMING_MS);
          // keep receiving the release even when the pointer leaves the element
          (e.currentTarget as HTMLElement).setPointerCapture?.(e.pointerId);
        },
        onPointerUp: release,
        onPointerCancel: release,
        onLostPointerCapture: release,
        onClick: () => onPress?.(),
        onKeyDown: (e) => {
          if (e.key !== 'Enter') return;
          e.preventDefault();
          e.stopPropagation();
          if (e.repeat) return;
          enterDown.current = true;
          clearHold();
          setLook('pressed');
        },
        onKeyUp: (e) => {
          if (e.key !== 'Enter') return;
          e.preventDefault();
          e.stopPropagation();
          if (!enterDown.current) return;
          enterDown.current = false;
          release();
          onPress?.();
        },
        onBlur: () => {
          enterDown.current = false;
          release();
        },
      };

  const pressed = look === 'pressed';
  return (
    <div
      class={name ? `${name} touchable` : 'touchable'}
      role="button"
      aria-label={label}
      aria-disabled={disabled ? 'true' : undefined}
      tabIndex={disabled || !focusable ? undefined : 0}
      data-pressed={pressed ? 'true' : undefined}
      style={{
        ...style,
        cursor: disabled ? 'default' : 'pointer',
        userSelect: 'none',
        WebkitUserSelect: 'none',
        opacity: pressed ? PRESSED_OPACITY : restingOpacity,
        transition: `opacity ${pressed ? 150 : 250}ms`,
      }}
      {...handlers}
    >
      {children}
    </div>
  );
}
