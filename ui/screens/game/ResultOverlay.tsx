import { useId, useLayoutEffect, useRef } from 'preact/hooks';
import type { RoundState } from '../../../rules';
import { RuneButton } from '../../components/RuneButton';
import { Touchable } from '../../components/Touchable';
import { WoodCard } from '../../components/WoodCard';
import { COLORS, type StyleRecord } from '../../theme/theme';
import { WAY_ON } from './useGameKeys';

const styles = {
  // dims the play block while the card shows and takes every pointer press there
  dimmer: { position: 'absolute', inset: 0, zIndex: 1, backgroundColor: COLORS.resultDimmer },
  // over the keys, which have nothing to offer now, so the figure's end stays in sight
  overlay: {
    position: 'absolute',
    inset: 0,
    zIndex: 3,
    padding: '0 16px',
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
  },
  resultCard: { width: '100%', maxWidth: 420, alignItems: 'center' },
  emblem: { fontSize: 36, marginBottom: 8, textAlign: 'center' },
  headline: { fontSize: 22, fontWeight: 900, textAlign: 'center', marginBottom: 6 },
  solution: { color: COLORS.light, textAlign: 'center', marginBottom: 12, overflowWrap: 'anywhere' },
  solutionWord: { fontWeight: 900 },
  // in the solution's line, so the card keeps its height
  speakWord: { marginLeft: 8, verticalAlign: 'baseline' },
} satisfies StyleRecord;

/** Where the focus rests once the card has gone: no Enter there costs a life, a setting or the game. */
export const FOCUS_REST = '.focusRest';

/**
 * Gives the way on the keyboard focus while the card is shown, without scrolling. Once the card
 * has gone, a focus it held (or lost to the page) comes to rest on the prompt of the new round,
 * never back on a control: a second Enter there would press that control.
 */
function useFocusWhileShown(overlay: { current: HTMLElement | null }): void {
  useLayoutEffect(() => {
    const screen = overlay.current?.closest('.screen');
    overlay.current?.querySelector<HTMLElement>(WAY_ON)?.focus({ preventScroll: true });
    return () => {
      // after the whole redraw, when the new round is drawn
      queueMicrotask(() => {
        const now = document.activeElement;
        if (now && now !== document.body && now.isConnected) return;
        screen?.querySelector<HTMLElement>(FOCUS_REST)?.focus({ preventScroll: true });
      });
    };
  }, []);
}

/** The dimming layer over the play block while a round's verdict shows. */
export function ResultDimmer() {
  return <div class="dimmer" style={styles.dimmer} />;
}

export interface ResultOverlayProps {
  round: RoundState;
  onNext: () => void;
  /** says the English word again; absent where it cannot be spoken */
  onSpeak?: (() => void) | null;
}

/** The verdict of a finished round with the solution and the way on, over the keys. */
export function ResultOverlay({ round, onNext, onSpeak }: ResultOverlayProps) {
  const won = round.outcome === 'win';
  const overlay = useRef<HTMLDivElement>(null);
  const id = useId();
  useFocusWhileShown(overlay);
  return (
    <div ref={overlay} class="overlay" style={styles.overlay}>
      <WoodCard name="card resultCard" style={styles.resultCard}>
        <div class="resultEmblem" style={styles.emblem}>
          {won ? '🗡️' : '🪓'}
        </div>
        <div class="headline" id={`${id}-headline`} style={{ ...styles.headline, color: won ? COLORS.winHeadline : COLORS.loseHeadline }}>
          {won ? 'GESCHAFFT!' : 'VERLOREN'}
        </div>
        <div class="solution" style={styles.solution}>
          {/* the description of "Weiter (Enter)": the text alone, without the button beside it */}
          <span id={`${id}-solution`}>
            {'Das gesuchte Wort war: '}
            <span class="solutionWord" style={styles.solutionWord}>
              {round.upperAnswer}
            </span>
          </span>
          {onSpeak && (
            <Touchable name="speakWord" inline style={styles.speakWord} label="Englisches Wort anhören" onPress={onSpeak}>
              🔊
            </Touchable>
          )}
        </div>
        {/* focused as the card shows: read with the verdict and the word */}
        <RuneButton title="Weiter (Enter)" describedBy={`${id}-headline ${id}-solution`} onPress={onNext} />
      </WoodCard>
    </div>
  );
}
