import type { RoundState } from '../../../rules';
import { useFrameLater } from '../../components/useFrameLater';

/**
 * Whether a finished round's verdict is drawn: the result card, the dimmer and the keys switched
 * off. They come in the frame after the one that shows the round's last letter or piece of the
 * figure, so that this key reaches the screen as soon as any other and does not wait for the
 * whole play block to be drawn again.
 */
export function useVerdictShown(round: RoundState): boolean {
  const ended = round.outcome !== null;
  return useFrameLater(ended ? round : null) === round && ended;
}
