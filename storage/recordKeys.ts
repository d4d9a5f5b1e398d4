// The records each player has of their own. Under these keys stand the current player's; the
// others rest in their player records until they are chosen.
export const SETTINGS_KEY = 'rw2_settings';
export const PROGRESS_KEY = 'rw2_progress';
