import type { RoundState } from '../../../rules';
import { RuneButton } from '../../components/RuneButton';
import { WoodCard } from '../../components/WoodCard';
import { COLORS, type StyleRecord } from '../../theme/theme';

const styles = {
  // covers the play block only; its presses go nowhere else
  overlay: {
    position: 'absolute',
    top: 0,
    right: 0,
    bottom: 0,
    left: 0,
    backgroundColor: COLORS.resultDimmer,
    padding: '0 16px',
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
  },
  // centred in the overlay where that part is in view, else held inside the visible part of
  // the overlay, so the verdict is never scrolled away or hidden under the header
  resultCard: { width: '100%', maxWidth: 420, alignItems: 'center', position: 'sticky', top: 16, bottom: 16 },
  emblem: { fontSize: 36, marginBottom: 8, textAlign: 'center' },
  headline: { fontSize: 22, fontWeight: 900, textAlign: 'center', marginBottom: 6 },
  solution: { color: COLORS.light, textAlign: 'center', marginBottom: 12, overflowWrap: 'anywhere' },
  solutionWord: { fontWeight: 900 },
} satisfies StyleRecord;

export interface ResultOverlayProps {
  round: RoundState;
  onNext: () => void;
}

/** The verdict of a finished round with the solution and the way on. */
export function ResultOverlay({ round, onNext }: ResultOverlayProps) {
  const won = round.outcome === 'win';
  return (
    <div class="overlay" style={styles.overlay}>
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
