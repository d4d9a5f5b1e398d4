import type { Outcome, RoundState } from '../../../rules';
import { useFrameLater } from '../../components/useFrameLater';

/** What the figure card shows far from a mistake's piece of the figure. */
export interface FarMarks {
  /** mistakes counted by the runes and the score line */
  fails: number;
  /** the outcome the axe shows: it falls with the verdict */
  outcome: Outcome | null;
}

/**
 * The round's mistakes and outcome as the runes, the score line and the axe show them: a drawn
 * frame after the piece of the figure a mistake adds, so that the key's own frame repaints that
 * piece alone. A new round shows its count and its hanging axe at once.
 */
export function useFarMarksLater(round: RoundState): FarMarks {
  const fails = useFrameLater(round.fails);
  const outcome = useFrameLater(round.outcome);
  return { fails: Math.min(round.fails, fails), outcome: round.outcome && outcome };
}
