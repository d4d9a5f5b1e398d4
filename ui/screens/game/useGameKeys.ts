import { useLayoutEffect, type MutableRef } from 'preact/hooks';
import { isFocusGivenBack } from '../../components/focusGivenBack';
import type { GameController } from './GameController';

/** The way on of the result card, the one control that takes the focus while the card shows. */
export const WAY_ON = '.resultCard .rune-button';

/**
 * Window-wide letter keys and Enter for the game. Paused while another screen covers the game.
 *
 * Enter never costs a life or a round by accident:
 * - At a finished round Enter goes on to the next round and does nothing else, whatever has the
 *   focus; Tab and Shift+Tab keep the focus on the card's way on, so no Tab before the Enter
 *   reaches a choice, an action or the header.
 * - During a round Enter presses only a control the player has chosen with the keyboard (moved
 *   the focus to by Tab since the last pointer press). A control that keeps the focus from a
 *   click, say the hint, or that the focus went back to after a choice made from it, is not
 *   pressed again by a later Enter: that Enter does nothing.
 * Letter keys are taken in the bubble phase, after any focused control. The listeners are in
 * place as the game is drawn again, so the first key after coming back to it counts.
 */
export function useGameKeys(game: GameController, active: boolean, screen: MutableRef<HTMLElement | null>): void {
  useLayoutEffect(() => {
    if (!active) return;
    // the control that took the focus by keyboard, and whether the focus now moves by the pointer
    let chosenByKeyboard: EventTarget | null = null;
    let pointing = false;
    const onPointerDown = () => {
      pointing = true;
      chosenByKeyboard = null;
    };
    const onFocusIn = (event: FocusEvent) => {
      chosenByKeyboard = pointing || isFocusGivenBack(event.target) ? null : event.target;
    };
    const inGame = (target: EventTarget | null) => target instanceof Element && !!screen.current?.contains(target);

    const onKeyDownFirst = (event: KeyboardEvent) => {
      pointing = false;
      if (game.state.round.outcome) {
        if (event.key === 'Tab') {
          event.preventDefault();
          screen.current?.querySelector<HTMLElement>(WAY_ON)?.focus({ preventScroll: true });
          return;
        }
        if (event.key !== 'Enter') return;
        event.preventDefault();
        event.stopPropagation();
        if (event.repeat) return;
        game.handleKey(event.key);
        // a control outside the game (the header's back control) keeps no focus that a later Enter would press
        const target = event.target;
        if (target instanceof HTMLElement && !inGame(target)) target.blur();
        return;
      }
      // a control the pointer left the focus on: its Enter is the game's, which ignores it
      if (event.key === 'Enter' && inGame(event.target) && event.target !== chosenByKeyboard) {
        event.preventDefault();
        event.stopPropagation();
      }
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (game.handleKey(event.key)) event.preventDefault();
    };
    window.addEventListener('pointerdown', onPointerDown, true);
    window.addEventListener('focusin', onFocusIn, true);
    window.addEventListener('keydown', onKeyDownFirst, true);
    window.addEventListener('keydown', onKeyDown);
    return () => {
      window.removeEventListener('pointerdown', onPointerDown, true);
      window.removeEventListener('focusin', onFocusIn, true);
      window.removeEventListener('keydown', onKeyDownFirst, true);
      window.removeEventListener('keydown', onKeyDown);
    };
  }, [game, active, screen]);
}
