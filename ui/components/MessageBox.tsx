import type { JSX } from 'preact';
import { useId, useLayoutEffect, useRef } from 'preact/hooks';
import { COLORS } from '../theme/theme';
import { RuneButton } from './RuneButton';
import { WoodCard } from './WoodCard';

export interface MessageBoxProps {
  title: string;
  text: string;
  /** runs once when the player dismisses the box */
  onClose: () => void;
  /** makes the box a question: this button confirms, "Abbrechen" dismisses */
  confirm?: { title: string; onConfirm: () => void };
}

const styles = {
  backdrop: {
    position: 'fixed',
    inset: 0,
    zIndex: 1000,
    backgroundColor: COLORS.resultDimmer,
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    padding: 24,
    boxSizing: 'border-box',
  },
  card: { width: '100%', maxWidth: 420, outline: 'none' },
  title: { margin: '0 0 8px', color: COLORS.headerTitle, fontSize: 20, fontWeight: 900 },
  text: { margin: '0 0 10px', color: COLORS.light, fontSize: 14 },
} satisfies Record<string, JSX.CSSProperties>;

/**
 * A themed modal message with one "OK" button, or a question with a confirming button and
 * "Abbrechen". Focus moves into it while it is open (onto "OK" or "Abbrechen") and goes
 * back to the element that had it (the button that led here) once it closes. Enter and Escape
 * dismiss it; no key reaches the page underneath while it is open.
 */
export function MessageBox({ title, text, onClose, confirm }: MessageBoxProps) {
  const titleId = useId();
  const textId = useId();
  const dialog = useRef<HTMLDivElement>(null);
  const closed = useRef(false);

  const close = (action = onClose) => {
    if (closed.current) return;
    closed.current = true;
    action();
  };
  const buttons = () => [...(dialog.current?.querySelectorAll<HTMLElement>('.rune-button') ?? [])];

  // the focus moves in as the box is drawn, so a key pressed right after it appears is the box's
  useLayoutEffect(() => {
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    // the button that only dismisses
    buttons().pop()?.focus();
    return () => {
      if (opener?.isConnected) opener.focus();
    };
  }, []);

  const onKeyDown = (e: KeyboardEvent) => {
    e.stopPropagation();
    if (e.key === 'Escape' || e.key === 'Enter') {
      // the key-up then lands on the opener, which never saw this key go down and stays unpressed
      e.preventDefault();
      close();
    } else if (e.key === 'Tab') {
      // the focus goes round the box's own buttons only
      e.preventDefault();
      const stops = buttons();
      const at = stops.indexOf(document.activeElement as HTMLElement);
      stops[(at + (e.shiftKey ? -1 : 1) + stops.length) % stops.length]?.focus();
    }
  };

  // a click beside the button must not take the focus out of the box
  const onMouseDown = (e: MouseEvent) => {
    if (!(e.target instanceof Element && e.target.closest('.touchable'))) e.preventDefault();
  };

  return (
    <div
      class="message-backdrop"
      style={styles.backdrop}
      onKeyDown={onKeyDown}
      onKeyUp={(e) => e.stopPropagation()}
      onMouseDown={onMouseDown}
    >
      <div
        ref={dialog}
        class="message-box"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={textId}
        tabIndex={-1}
        style={styles.card}
      >
        <WoodCard name="card">
          <h2 id={titleId} class="title" style={styles.title}>
            {title}
          </h2>
          <p id={textId} class="text" style={styles.text}>
            {text}
          </p>
          {confirm && <RuneButton title={confirm.title} onPress={() => close(confirm.onConfirm)} />}
          <RuneButton title={confirm ? 'Abbrechen' : 'OK'} onPress={() => close()} />
        </WoodCard>
      </div>
    </div>
  );
}
