// Stored texts cut to what a screen can show: a name may have been stored at any length.

/** Characters (code points) of a player's name that the screens show and a highscore entry keeps. */
export const NAME_LENGTH_SHOWN = 100;

/**
 * The text itself when it has at most `limit` characters (code points), else its first
 * `limit − 1` characters and "…". Looks only at the text's beginning, however long it is.
 */
export function shortened(text: string, limit = NAME_LENGTH_SHOWN): string {
  if (text.length <= limit) return text;
  // 2 × limit code units hold at least `limit` characters; a pair cut in half lands behind them
  const head = [...text.slice(0, 2 * limit)];
  if (head.length <= limit && text.length <= 2 * limit) return text;
  return `${head.slice(0, limit - 1).join('')}…`;
}
