// What the word-list section says, in the player's German.
import type { WordList } from '../../../../rules';
import type { Message } from '../../../messages/storageMessages';

export const pairCount = (count: number) => (count === 1 ? '1 Paar' : `${count} Paare`);
/** after "mit" */
const withPairs = (count: number) => (count === 1 ? 'mit 1 Paar' : `mit ${count} Paaren`);

export function takenLine(count: number): string {
  if (count === 0) return 'Noch kein Paar, das das Spiel nehmen kann.';
  return count === 1 ? '1 Paar wird übernommen.' : `${count} Paare werden übernommen.`;
}

export function rejectedHeading(count: number): string {
  return count === 1 ? '1 Zeile wird nicht übernommen:' : `${count} Zeilen werden nicht übernommen:`;
}

export function savedMessage(list: WordList, replaced: boolean): Message {
  const what = `Die Liste „${list.name}“ ${withPairs(list.pairs.length)}`;
  return {
    title: 'Gespeichert',
    text: replaced
      ? `${what} ersetzt die alte Liste dieses Namens.`
      : `${what} steht jetzt im Spiel unter „Kategorie“ zur Wahl.`,
  };
}

export const notSaved = (problem: string): Message => ({ title: 'Nicht gespeichert', text: problem });

export function replaceQuestion(existing: WordList, list: WordList): Message {
  return {
    title: 'Liste ersetzen?',
    text:
      `Die gespeicherte Liste „${existing.name}“ ${withPairs(existing.pairs.length)} wird durch die neue ` +
      `${withPairs(list.pairs.length)} ersetzt.`,
  };
}

export const replacingNote = (name: string) =>
  `Eine Liste „${name}“ ist schon gespeichert; beim Speichern wird gefragt, ob sie ersetzt werden soll.`;

export const headerNote = (line: string) => `Die erste Zeile „${line}“ ist eine Überschrift und wird übersprungen.`;
export const ENGLISH_FIRST_NOTE = 'Sie nennt Englisch zuerst: Die erste Spalte wird als Englisch, die zweite als Deutsch gelesen.';
export const EXTRA_COLUMNS_NOTE = 'Weitere Spalten nach den ersten beiden werden nicht übernommen.';

export function deleteQuestion(list: WordList): Message {
  return {
    title: 'Liste löschen?',
    text: `Die Liste „${list.name}“ ${withPairs(list.pairs.length)} wird gelöscht. Highscores bleiben, wie sie sind.`,
  };
}

export function fileTooLarge(fileName: string, limitBytes: number): Message {
  const megabytes = (limitBytes / 1_000_000).toLocaleString('de-DE');
  return { title: 'Datei zu groß', text: `„${fileName}“ ist größer als ${megabytes} MB. Eine Wortliste ist viel kleiner.` };
}

/** A file whose text is longer than a list's text may be: it is not put into the field at all. */
export function fileTextTooLong(fileName: string, limitCharacters: number): Message {
  const limit = limitCharacters.toLocaleString('de-DE');
  return {
    title: 'Datei zu lang',
    text: `„${fileName}“ hat mehr als ${limit} Zeichen Text. Teile die Vokabeln auf mehrere kleinere Listen auf.`,
  };
}

export const fileUnreadable = (fileName: string): Message => ({
  title: 'Datei nicht lesbar',
  text: `„${fileName}“ konnte nicht gelesen werden.`,
});
