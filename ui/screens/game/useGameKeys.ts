import { useEffect } from 'preact/hooks';
import type { GameController } from './GameController';

/**
 * Window-wide letter keys and Enter for the game, in the bubble phase, so an Enter that a
 * focused control consumes never arrives. Paused while another screen covers the game.
 */
export function useGameKeys(game: GameController, active: boolean): void {
  useEffect(() => {
    if (!active) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (game.handleKey(event.key)) event.preventDefault();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [game, active]);
}
