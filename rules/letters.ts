// The guessable letters and the upper-casing used for answers and guesses.

export const KEYBOARD_ROWS: readonly string[] = Object.freeze(['QWERTZUIOPÜ', 'ASDFGHJKLÖÄ', 'YXCVBNMß']);

export const LETTERS: ReadonlySet<string> = new Set(KEYBOARD_ROWS.flatMap((row) => [...row]));

/**
 * Upper-cases character by character with the one-to-one mapping, so the result
 * lines up position for position with the input. A character whose upper case
 * would be longer (ß → SS) stays as it is.
 */
export function toUpper(text: string): string {
  let result = '';
  for (const ch of text) {
    const upper = ch.toUpperCase();
    result += upper.length === ch.length ? upper : ch;
  }
  return result;
}
