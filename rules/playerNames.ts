// What makes a name usable for a player of the list: something to read, and not a name the
// list has already (in any spelling of its capitals or spaces around it).
import { shortened } from './shortText';

export type PlayerNameProblem = 'empty' | 'taken';

const sameName = (name: string) => name.trim().toLocaleLowerCase('de');

/** Why `name` cannot name a new or renamed player beside `others`, or undefined when it can. */
export function playerNameProblem(name: string, others: readonly string[]): PlayerNameProblem | undefined {
  if (name.trim() === '') return 'empty';
  return others.some((other) => sameName(other) === sameName(name)) ? 'taken' : undefined;
}

/** How lists and headings show a player: the name as far as it fits, or a stand-in for none. */
export function shownPlayerName(name: string): string {
  return name.trim() === '' ? 'Spieler ohne Namen' : shortened(name);
}
