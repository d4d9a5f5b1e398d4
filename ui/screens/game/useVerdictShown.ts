import { useLayoutEffect, useState } from 'preact/hooks';
import type { RoundState } from '../../../rules';
import { afterDrawn } from '../../components/afterDrawn';

/**
 * Whether a finished round's verdict is drawn: the result card, the dimmer and the keys switched
 * off. They come in the frame after the one that shows the round's last letter or piece of the
 * figure, so that this key reaches the screen as soon as any other and does not wait for the
 * whole play block to be drawn again.
 */
export function useVerdictShown(round: RoundState): boolean {
  const [shownFor, setShownFor] = useState<RoundState | null>(null);
  const ended = round.outcome !== null;
  useLayoutEffect(() => {
    if (!ended || shownFor === round) return;
    return afterDrawn(() => setShownFor(round));
  }, [round, ended, shownFor]);
  return ended && shownFor === round;
}
