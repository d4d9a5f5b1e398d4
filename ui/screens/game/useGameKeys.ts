import { useEffect } from 'preact/hooks';
import type { GameController } from './GameController';

/** A selector choice starts a round of its own, so at a finished round its Enter still chooses. */
const startsARound = (target: EventTarget | null) => target instanceof Element && target.closest('.choice') !== null;

/**
 * Window-wide letter keys and Enter for the game. Paused while another screen covers the game.
 *
 * During a round the keys are taken in the bubble phase, so an Enter that a focused control
 * consumes presses that control. At a finished round Enter is taken first, in the capture
 * phase, and goes on to the next round whatever has the focus: a focused header control, sound
 * switch or action under the result card would otherwise throw the game away or do nothing.
 */
export function useGameKeys(game: GameController, active: boolean): void {
  useEffect(() => {
    if (!active) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (game.handleKey(event.key)) event.preventDefault();
    };
    const onEnterAtEnd = (event: KeyboardEvent) => {
      if (event.key !== 'Enter' || !game.state.round.outcome || startsARound(event.target)) return;
      event.preventDefault();
      event.stopPropagation();
      if (event.repeat) return;
      game.handleKey(event.key);
      // a control outside the game (the header's back control) keeps no focus that a later Enter would press
      const target = event.target;
      if (target instanceof HTMLElement && !target.closest('.screen.game')) target.blur();
    };
    window.addEventListener('keydown', onEnterAtEnd, true);
    window.addEventListener('keydown', onKeyDown);
    return () => {
      window.removeEventListener('keydown', onEnterAtEnd, true);
      window.removeEventListener('keydown', onKeyDown);
    };
  }, [game, active]);
}
