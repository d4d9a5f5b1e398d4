import { useLayoutEffect, useRef } from 'preact/hooks';
import type { RoundState } from '../../../rules';
import { RuneButton } from '../../components/RuneButton';
import { WoodCard } from '../../components/WoodCard';
import { COLORS, type StyleRecord } from '../../theme/theme';

// covers the play block only; its presses go nowhere else
const dimmer = { position: 'absolute', inset: 0, backgroundColor: COLORS.resultDimmer } as const;

const styles = {
  overlay: {
    ...dimmer,
    padding: '0 16px',
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
  },
  // in two columns the card stands over the figure, in the first column of the play block
  overlayWide: {
    ...dimmer,
    padding: 12,
    display: 'grid',
    gridTemplateColumns: 'minmax(0, 1fr) var(--side-width)',
    columnGap: 12,
    alignItems: 'center',
    justifyItems: 'center',
  },
  // centred in the overlay where that part is in view, else held inside the visible part of
  // the overlay, so the verdict is never scrolled away or hidden under the header
  resultCard: { width: '100%', maxWidth: 420, alignItems: 'center', position: 'sticky', top: 16, bottom: 16 },
  emblem: { fontSize: 36, marginBottom: 8, textAlign: 'center' },
  headline: { fontSize: 22, fontWeight: 900, textAlign: 'center', marginBottom: 6 },
  solution: { color: COLORS.light, textAlign: 'center', marginBottom: 12, overflowWrap: 'anywhere' },
  solutionWord: { fontWeight: 900 },
} satisfies StyleRecord;

/**
 * Gives the way on the keyboard focus while the card is shown, without scrolling, and then
 * gives it back to the control of the screen that had it, unless the player has put it
 * somewhere else meanwhile; never to the header, whose Enter would leave the game.
 */
function useFocusWhileShown(overlay: { current: HTMLElement | null }): void {
  useLayoutEffect(() => {
    const before = document.activeElement;
    const screen = overlay.current?.closest('.screen');
    overlay.current?.querySelector<HTMLElement>('.resultCard .rune-button')?.focus({ preventScroll: true });
    return () => {
      // after the whole redraw, when the keys of the new round are enabled again
      queueMicrotask(() => {
        const now = document.activeElement;
        if (now && now !== document.body && now.isConnected) return;
        if (!(before instanceof HTMLElement) || !before.isConnected || !screen?.contains(before)) return;
        if (before.matches(':disabled')) return;
        before.focus({ preventScroll: true });
      });
    };
  }, []);
}

export interface ResultOverlayProps {
  round: RoundState;
  onNext: () => void;
  /** the screen stands in two columns */
  wide?: boolean;
}

/** The verdict of a finished round with the solution and the way on. */
export function ResultOverlay({ round, onNext, wide = false }: ResultOverlayProps) {
  const won = round.outcome === 'win';
  const overlay = useRef<HTMLDivElement>(null);
  useFocusWhileShown(overlay);
  return (
    <div ref={overlay} class="overlay" style={wide ? styles.overlayWide : styles.overlay}>
      <WoodCard name="card resultCard" style={styles.resultCard}>
        <div class="resultEmblem" style={styles.emblem}>
          {won ? '🗡️' : '🪓'}
        </div>
        <div class="headline" style={{ ...styles.headline, color: won ? COLORS.winHeadline : COLORS.loseHeadline }}>
          {won ? 'GESCHAFFT!' : 'VERLOREN'}
        </div>
        <div class="solution" style={styles.solution}>
          {'Das gesuchte Wort war: '}
          <span class="solutionWord" style={styles.solutionWord}>
            {round.upperAnswer}
          </span>
        </div>
        <RuneButton title="Weiter (Enter)" onPress={onNext} />
      </WoodCard>
    </div>
  );
}
