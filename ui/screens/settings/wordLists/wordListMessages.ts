// What the word-list section says, in the player's German.
import type { WordList } from '../../../../rules';
import type { Message } from '../../../messages/storageMessages';

export const pairCount = (count: number) => (count === 1 ? '1 Paar' : `${count} Paare`);
/** after "mit" */
const withPairs = (count: number) => (count === 1 ? 'mit 1 Paar' : `mit ${count} Paaren`);

export function takenLine(count: number, limit: number): string {
  if (count === 0) return 'Noch kein Paar, das das Spiel nehmen kann.';
  if (count > limit) return `${count} Paare erkannt – das sind zu viele: In eine Liste passen höchstens ${limit} Paare.`;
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

/** What replacing does to the Lernstand: it stays for the pairs the new list holds exactly so. */
function progressOnReplace(existing: WordList, list: WordList): string {
  const inNew = new Set(list.pairs.map((pair) => `${pair.de}\u0000${pair.en}`));
  const staying = existing.pairs.filter((pair) => inNew.has(`${pair.de}\u0000${pair.en}`)).length;
  const going = existing.pairs.length - staying;
  if (going === 0) return 'Der Lernstand ihrer Paare bleibt, denn alle stehen genau so in der neuen Liste.';
  if (staying === 0) return 'Ihr Lernstand wird gelöscht, denn keines ihrer Paare steht genau so in der neuen Liste.';
  const stays = staying === 1 ? 'Für 1 Paar, das genau so in der neuen Liste steht,' : `Für ${staying} Paare, die genau so in der neuen Liste stehen,`;
  const goes = going === 1 ? 'für das 1 übrige' : `für die ${going} übrigen`;
  return `${stays} bleibt der Lernstand; ${goes} wird er gelöscht.`;
}

export function replaceQuestion(existing: WordList, list: WordList): Message {
  return {
    title: 'Liste ersetzen?',
    text:
      `Die gespeicherte Liste „${existing.name}“ ${withPairs(existing.pairs.length)} wird durch die neue ` +
      `${withPairs(list.pairs.length)} ersetzt. ${progressOnReplace(existing, list)}`,
  };
}

export const replacingNote = (name: string) =>
  `Eine Liste „${name}“ ist schon gespeichert; beim Speichern wird gefragt, ob sie ersetzt werden soll.`;

export const headerNote = (text: string, line: number) =>
  `${line === 1 ? 'Die erste Zeile' : `Zeile ${line}`} „${text}“ ist eine Überschrift und wird übersprungen.`;
export const ENGLISH_FIRST_NOTE = 'Sie nennt Englisch zuerst: Die erste Spalte wird als Englisch, die zweite als Deutsch gelesen.';
export const EXTRA_COLUMNS_NOTE = 'Weitere Spalten nach den ersten beiden werden nicht übernommen.';

export function deleteQuestion(list: WordList): Message {
  return {
    title: 'Liste löschen?',
    text:
      `Die Liste „${list.name}“ ${withPairs(list.pairs.length)} wird gelöscht und mit ihr ihr Lernstand (was das Spiel ` +
      'über ihre Paare weiß); speicherst du sie später wieder, beginnt er von vorn. Highscores bleiben, wie sie sind.',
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
