// The records each player has of their own. Under these keys stand the current player's; the
// others rest in their player records until they are chosen.
export const SETTINGS_KEY = 'rw2_settings';
export const PROGRESS_KEY = 'rw2_progress';
/**
 * The rounds played by listening, in the progress record's form. Kept apart because a version of
 * the game that knows only the two written directions leaves a memory of a third one out and
 * would drop it with its next write; it never touches this key.
 */
export const LISTENING_PROGRESS_KEY = 'rw2_listening';
