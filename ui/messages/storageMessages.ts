// What the player is told when the game's storage lets them down. The texts live here so that
// every screen says the same thing in the same words.

export interface Message {
  title: string;
  text: string;
}

const LATER = 'Versuch es gleich noch einmal.';

export const NAME_NOT_SAVED: Message = {
  title: 'Nicht gespeichert',
  text: `Dein Name konnte nicht gespeichert werden. ${LATER}`,
};

export const HIGHSCORES_NOT_CLEARED: Message = {
  title: 'Nicht zurückgesetzt',
  text: `Die Highscores konnten nicht gelöscht werden. ${LATER}`,
};

export const SCORE_NOT_SAVED: Message = {
  title: 'Nicht gespeichert',
  text: `Dein Punktestand konnte nicht in die Highscores eingetragen werden. Das Spiel geht weiter. ${LATER}`,
};

export const PROFILE_NOT_KEPT: Message = {
  title: 'Spielstände werden nicht gespeichert',
  text:
    'Der Ordner für deine Spielstände kann nicht beschrieben werden. Du kannst spielen, ' +
    'aber Name, Einstellungen und Highscores sind nach dem Beenden weg.',
};

/**
 * The desktop program opens the start page with "?storage=memory" when it cannot keep the
 * player's data on disk and plays from memory instead.
 */
export function startNotice(search: string): Message | null {
  return new URLSearchParams(search).get('storage') === 'memory' ? PROFILE_NOT_KEPT : null;
}
