import { failLimit, maskedWord, type GameState } from '../../../rules';
import type { ComponentChildren } from 'preact';
import { VikingFigure } from './figure/VikingFigure';
import { DEFAULT_FIGURE_SIZE, figureLayout } from './figure/vikingFigureGeometry';
import { WoodCard } from '../../components/WoodCard';
import { useFarMarksLater } from './useFarMarksLater';
import { PICTURES } from '../../theme/pictures';
import { COLORS, type StyleRecord } from '../../theme/theme';

const styles = {
  backdrop: { position: 'absolute', top: 0, right: 0, bottom: 0, left: 0, borderRadius: 12, overflow: 'hidden' },
  backdropImage: { position: 'absolute', top: 0, left: 0, width: '100%', height: '100%', objectFit: 'cover', opacity: 0.22 },
  emblem: { position: 'absolute', top: -6, right: 6, width: 300, height: 300, objectFit: 'contain', opacity: 0.9, pointerEvents: 'none' },
  stage: {
    position: 'relative',
    minHeight: 360,
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    justifyContent: 'center',
  },
  answer: {
    color: COLORS.light,
    fontSize: 26,
    letterSpacing: 4,
    textAlign: 'center',
    // a long answer wraps at its spaces, and inside a word where it must
    whiteSpace: 'pre-wrap',
    overflowWrap: 'anywhere',
    maxWidth: '100%',
  },
  scoreLine: { marginTop: 12, color: COLORS.gold, fontSize: 20, fontWeight: 900, letterSpacing: 1.2, textAlign: 'center' },
} satisfies StyleRecord;

/** Runes half as large again as the figure's own, so the lives can be counted at a glance. */
const RUNE_SIZE = 18;
/** between the rune row and the answer, so that a revealed capital never touches a rune */
const RUNE_CLEARANCE = 4;

export interface FigureCardProps {
  state: GameState;
  /** side of the figure's box: larger in a high window */
  figureSize?: number;
  /** the actions, under the stage, where the screen keeps them in this card */
  children?: ComponentChildren;
}

/** The figure over its backdrop, the masked answer and the score line, and what the screen adds under them. */
export function FigureCard({ state, figureSize = DEFAULT_FIGURE_SIZE, children }: FigureCardProps) {
  const { round, settings, score } = state;
  const maxFails = failLimit(settings);
  const size = figureSize;
  // the rune row hangs below the figure's box: the answer starts under it
  const answerGap = figureLayout({ size, runeSize: RUNE_SIZE }).runeRowDrop + RUNE_CLEARANCE * (size / DEFAULT_FIGURE_SIZE);
  const far = useFarMarksLater(round);
  return (
    <WoodCard name="card figureCard">
      <div class="backdrop" style={styles.backdrop}>
        <img src={PICTURES.bg_game} alt="" decoding="sync" draggable={false} style={styles.backdropImage} />
      </div>
      <img class="emblem" src={PICTURES['compass-logo']} alt="" decoding="sync" draggable={false} style={styles.emblem} />
      <div class="stage" style={styles.stage}>
        <VikingFigure fails={round.fails} spentRunes={far.fails} maxFails={maxFails} size={size} runeSize={RUNE_SIZE} ended={far.outcome} />
        <div class="answer" style={{ ...styles.answer, marginTop: answerGap }}>
          {maskedWord(round)}
        </div>
        <div class="scoreLine" style={styles.scoreLine}>
          <span lang="en">Score</span>
          {`: ${score} · Fehler: ${far.fails}/${maxFails} (Hint kostet 1 Leben)`}
        </div>
      </div>
      {children}
    </WoodCard>
  );
}
