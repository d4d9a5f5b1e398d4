// What the player is told when the game's storage lets them down. The texts live here so that
// every screen says the same thing in the same words.
import { NAME_LENGTH_SHOWN } from '../../rules';

export interface Message {
  title: string;
  text: string;
}

const LATER = 'Versuch es gleich noch einmal.';

/** A write the storage refused: what did not happen, and that a later try may work. */
const refused = (title: string, what: string): Message => ({ title, text: `${what} ${LATER}` });

export const NAME_NOT_SAVED = refused('Nicht gespeichert', 'Dein Name konnte nicht gespeichert werden.');

export const HIGHSCORES_NOT_CLEARED = refused('Nicht zurückgesetzt', 'Die Highscores konnten nicht gelöscht werden.');

export const WORD_LIST_NOT_SAVED = refused('Nicht gespeichert', 'Die Wortliste konnte nicht gespeichert werden.');

export const WORD_LIST_NOT_DELETED = refused('Nicht gelöscht', 'Die Wortliste konnte nicht gelöscht werden.');

export const SCORE_NOT_SAVED = refused(
  'Nicht gespeichert',
  'Dein Punktestand konnte nicht in die Highscores eingetragen werden. Das Spiel geht weiter.',
);

export const PROGRESS_NOT_SAVED = refused(
  'Nicht gespeichert',
  'Was du in dieser Runde gelernt hast, konnte nicht im Lernstand gespeichert werden. Das Spiel geht weiter.',
);

export const PROGRESS_NOT_CLEARED = refused('Nicht zurückgesetzt', 'Der Lernstand konnte nicht gelöscht werden.');

// A stored name that fills the storage leaves no room for anything else: trying again cannot
// help, saving the name anew (the settings offer it shortened) does.
export const SCORE_NOT_SAVED_NAME_TOO_LONG: Message = {
  title: 'Nicht gespeichert',
  text:
    'Dein Punktestand konnte nicht in die Highscores eingetragen werden: Der gespeicherte Spielername ist so lang, ' +
    'dass er den Speicher des Spiels füllt. Öffne die Einstellungen und speichere deinen Namen dort neu – er wird ' +
    'dabei gekürzt. Das Spiel geht weiter.',
};

export const NAME_TOO_LONG: Message = {
  title: 'Nicht gespeichert',
  text: `Dein Name ist zu lang für den Speicher des Spiels. Kürze ihn auf höchstens ${NAME_LENGTH_SHOWN} Zeichen und speichere noch einmal.`,
};

export const PROFILE_NOT_KEPT: Message = {
  title: 'Spielstände werden nicht gespeichert',
  text:
    'Der Ordner für deine Spielstände kann nicht beschrieben werden. Du kannst spielen, ' +
    'aber Name, Einstellungen und Highscores sind nach dem Beenden weg.',
};

export const PROFILE_READ_ONLY: Message = {
  title: 'Spielstände werden nicht gespeichert',
  text:
    'Der Ordner für deine Spielstände kann nicht beschrieben werden. Du siehst Name und ' +
    'Highscores so, wie sie gespeichert sind, und kannst spielen – Neues wird aber nicht ' +
    'gespeichert.',
};

/**
 * The desktop program opens the start page with "?storage=memory" when it cannot keep the
 * player's data on disk and plays from memory instead, and with "?storage=readonly" when it can
 * read what is stored but not write (or the disk is full): the page then shows what is stored
 * and every write is refused.
 */
export function startNotice(search: string): Message | null {
  const storage = new URLSearchParams(search).get('storage');
  if (storage === 'memory') return PROFILE_NOT_KEPT;
  return storage === 'readonly' ? PROFILE_READ_ONLY : null;
}

export const PLAYERS_NOT_CHANGED = refused('Nicht gespeichert', 'Die Spielerliste konnte nicht geändert werden.');
export const PRONUNCIATION_NOT_SAVED = refused('Nicht gespeichert', 'Die Einstellung zur Aussprache konnte nicht gespeichert werden.');
