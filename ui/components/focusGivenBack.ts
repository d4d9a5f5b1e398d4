/**
 * Focus the program gives back to a control after a choice made from it is done, say the button
 * that opened a panel. The player did not choose that control again, so an Enter that follows
 * must not press it a second time.
 */
let givingBack: EventTarget | null = null;

/** Moves the focus back to `control`; the focus events of this move are marked as given back. */
export function giveFocusBack(control: HTMLElement | null): void {
  givingBack = control;
  try {
    control?.focus({ preventScroll: true });
  } finally {
    givingBack = null;
  }
}

/** Whether a focus event's target is receiving the focus from `giveFocusBack` (focus events fire at once). */
export const isFocusGivenBack = (target: EventTarget | null): boolean => target !== null && target === givingBack;
