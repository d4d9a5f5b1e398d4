import { useLayoutEffect, type MutableRef } from 'preact/hooks';
import type { RoundState } from '../../../rules';

/** Scrolls `scroller` alone (no outer box) by the least amount that shows all of `target`. */
function scrollIntoScroller(scroller: HTMLElement, target: HTMLElement): void {
  if (scroller.clientHeight === 0) return; // not laid out: a covered screen
  const viewTop = scroller.getBoundingClientRect().top + scroller.clientTop;
  const box = target.getBoundingClientRect();
  const above = viewTop - box.top;
  const below = box.bottom - (viewTop + scroller.clientHeight);
  // a box taller than the view shows its top; whole pixels outwards, as the scroll offset snaps
  const by = above > 0 ? -Math.ceil(above) : below > 0 ? Math.ceil(Math.min(below, -above)) : 0;
  if (by !== 0) scroller.scrollTop += by;
}

/**
 * Keeps the masked answer in the game screen's view while a round is played: when a round
 * starts, takes a guess or a hint, and when the screen is shown again. Only the scroll
 * position moves, never the focus, so Enter and the letter keys act as before. A finished
 * round leaves the view alone; its result card holds itself in sight.
 */
export function useAnswerInView(screen: MutableRef<HTMLElement | null>, round: RoundState, active: boolean): void {
  const guesses = round.guessed.length;
  useLayoutEffect(() => {
    const scroller = screen.current;
    const answer = scroller?.querySelector<HTMLElement>('.answer');
    if (!active || !scroller || !answer || round.outcome || round.upperAnswer === '') return;
    scrollIntoScroller(scroller, answer);
  }, [round, guesses, active]);
}
