// What the player list says when a change cannot be made, and what removing a player costs.
import { shownPlayerName } from '../../../rules';
import type { PlayersRefusal } from '../../../storage';
import type { Message } from '../../messages/storageMessages';

/** Said beside the name field: the name is the thing to change. */
export const NAME_PROBLEMS = {
  empty: 'Bitte gib einen Namen ein.',
  taken: 'Diesen Namen hat schon ein anderer Spieler.',
} as const;

/** Said in a message box: nothing the name field could mend. */
export const LIST_REFUSALS: Record<Exclude<PlayersRefusal['reason'], keyof typeof NAME_PROBLEMS>, Message> = {
  full: { title: 'Kein Platz mehr', text: 'Mehr als 30 Spieler passen nicht in das Spiel. Entferne zuerst einen anderen.' },
  last: { title: 'Nicht entfernt', text: 'Einer muss spielen: Der letzte Spieler kann nicht entfernt werden.' },
  gone: { title: 'Nicht mehr da', text: 'Diesen Spieler gibt es nicht mehr – er wurde wohl in einem anderen Fenster entfernt.' },
};

const learned = (count: number) =>
  count === 0 ? 'der noch leere Lernstand' : `der Lernstand mit ${count === 1 ? 'einem gemerkten Wortpaar' : `${count} gemerkten Wortpaaren`}`;

/** The question before a player goes, naming what goes with them and what stays. */
export function removeQuestion(name: string, remembered: number): Message {
  const shown = shownPlayerName(name);
  return {
    title: `„${shown}“ entfernen?`,
    text:
      `Gelöscht werden der Name, die gewählte Richtung, Kategorie und Fehlerzahl und ${learned(remembered)} ` +
      `samt allem, was „📚 Wiederholen“ noch üben würde. Die Highscores und die eigenen Wortlisten bleiben.`,
  };
}
