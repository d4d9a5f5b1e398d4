// The player's own word lists: what a side may hold, which names are free, the limits, and
// what of a stored value is playable. Messages are the player's, in plain German.
import { germanOrder } from './germanOrder';
import { isObject } from './jsonValue';
import { LETTERS, toUpper } from './letters';
import type { VocabularyPair, WordList } from './types';
import { categoryChoices } from './vocabulary';

export const WORD_LIST_LIMITS = Object.freeze({
  /** saved lists at most */
  lists: 20,
  /** pairs in one list at most */
  pairs: 500,
  /** characters of one side at most */
  sideLength: 50,
  /** characters of a list name at most */
  nameLength: 30,
  /** characters of pasted or loaded text that are read at most */
  textLength: 100_000,
  /** bytes of a file that is loaded at most */
  fileBytes: 1_000_000,
});

export type Side = 'de' | 'en';

const SIDE_ADJECTIVE: Record<Side, string> = { de: 'deutsche', en: 'englische' };

// Letters and combining marks need a key of the game's keyboard, in either case; everything
// else (spaces, hyphens, apostrophes, punctuation, digits) is shown as it is and never guessed.
const KEYBOARD_LETTERS = [...LETTERS].flatMap((letter) => [letter, letter.toLowerCase()]).join('');
const TYPEABLE = new RegExp(`[${KEYBOARD_LETTERS}]`, 'u');
const UNTYPEABLE = new RegExp(`(?![${KEYBOARD_LETTERS}])[\\p{L}\\p{M}]`, 'u');
// Control and format characters are invisible in the game; U+FFFD stands for a character
// that was lost in decoding.
const UNREADABLE = /[\p{C}\uFFFD]/u;

/** Longer than `limit` characters (code points); cheap for texts of any length. */
function longerThan(text: string, limit: number): boolean {
  return text.length > limit && (text.length > 2 * limit || [...text].length > limit);
}

function quoted(text: string): string {
  const shown = longerThan(text, 30) ? `${[...text.slice(0, 60)].slice(0, 29).join('')}…` : text;
  return `„${shown}“`;
}

function codePoint(ch: string): string {
  return `U+${ch.codePointAt(0)!.toString(16).toUpperCase().padStart(4, '0')}`;
}

/** Why one side of a pair cannot be played, or null when it can. Expects the side trimmed. */
export function sideProblem(side: Side, text: string): string | null {
  if (text.trim() === '') return `die ${SIDE_ADJECTIVE[side]} Seite ist leer`;
  if (longerThan(text, WORD_LIST_LIMITS.sideLength)) {
    return `${quoted(text)} ist länger als ${WORD_LIST_LIMITS.sideLength} Zeichen`;
  }
  if (text.includes('\n')) return `${quoted(text)} geht über mehrere Zeilen`;
  const unreadable = UNREADABLE.exec(text);
  if (unreadable) return `${quoted(text)} enthält ein unsichtbares oder unlesbares Zeichen (${codePoint(unreadable[0])})`;
  const untypeable = UNTYPEABLE.exec(text);
  if (untypeable) return `„${untypeable[0]}“ in ${quoted(text)} gibt es auf der Tastatur des Spiels nicht`;
  if (!TYPEABLE.test(text)) return `${quoted(text)} hat keinen Buchstaben zum Raten`;
  return null;
}

/** The first reason why the pair cannot be played, or null. */
export function pairProblem(pair: VocabularyPair): string | null {
  return sideProblem('de', pair.de) ?? sideProblem('en', pair.en);
}

/** Two pairs are the same when they read the same in the game, which ignores case. */
export function pairKey(pair: VocabularyPair): string {
  return `${toUpper(pair.de)}\u0000${toUpper(pair.en)}`;
}

// Case-blind but accent-aware: "tiere" is taken by "Tiere", "Korper" is not by "Körper".
const sameLetters = new Intl.Collator('de', { sensitivity: 'accent' });
const sameName = (a: string, b: string) => sameLetters.compare(a, b) === 0;

/** A name as it is kept: without spaces at either end. */
export function normalizeListName(name: string): string {
  return name.trim();
}

/**
 * Why a list cannot be kept under `name` beside the lists named `saved`, or null. A name
 * that equals a saved one exactly replaces that list; one that differs only in case is refused.
 */
export function listNameProblem(name: string, saved: readonly string[]): string | null {
  if (name === '') return 'Bitte gib der Liste einen Namen.';
  if (longerThan(name, WORD_LIST_LIMITS.nameLength)) {
    return `Der Name ist zu lang: höchstens ${WORD_LIST_LIMITS.nameLength} Zeichen.`;
  }
  if (UNREADABLE.test(name)) return 'Der Name enthält ein unsichtbares oder unlesbares Zeichen.';
  const builtIn = categoryChoices.find((choice) => sameName(choice, name));
  if (builtIn !== undefined) {
    return `„${builtIn}“ ist schon eine eingebaute Kategorie des Spiels. Bitte wähle einen anderen Namen.`;
  }
  const similar = saved.find((other) => other !== name && sameName(other, name));
  if (similar !== undefined) {
    return `Es gibt schon die Liste „${similar}“. Um sie zu ersetzen, schreib den Namen genau so.`;
  }
  return null;
}

/** Why the list cannot be saved beside the `saved` ones, or null when it can. */
export function saveProblem(list: WordList, saved: readonly WordList[]): string | null {
  const savedNames = saved.map((other) => other.name);
  const nameIssue = listNameProblem(list.name, savedNames);
  if (nameIssue) return nameIssue;
  if (list.pairs.length === 0) return 'Die Liste enthält kein Wortpaar, das das Spiel nehmen kann.';
  if (list.pairs.length > WORD_LIST_LIMITS.pairs) {
    return `Die Liste hat ${list.pairs.length} Paare; in eine Liste passen höchstens ${WORD_LIST_LIMITS.pairs}.`;
  }
  if (list.pairs.some((pair) => pairProblem(pair) !== null)) return 'Die Liste enthält ein Paar, das das Spiel nicht spielen kann.';
  if (!savedNames.includes(list.name) && saved.length >= WORD_LIST_LIMITS.lists) {
    return `Es sind schon ${WORD_LIST_LIMITS.lists} Listen gespeichert. Lösche zuerst eine, bevor du eine neue speicherst.`;
  }
  return null;
}

/** The saved lists with `list` in place of the one of its name, in German order of their names. */
export function withList(saved: readonly WordList[], list: WordList): WordList[] {
  return [...saved.filter((other) => other.name !== list.name), list].sort((a, b) => germanOrder.compare(a.name, b.name));
}

function storedPair(value: unknown): VocabularyPair | null {
  if (!Array.isArray(value) || value.length !== 2) return null;
  const [de, en] = value as unknown[];
  if (typeof de !== 'string' || typeof en !== 'string') return null;
  const pair = { de, en };
  return pairProblem(pair) === null ? pair : null;
}

/**
 * The playable lists of a stored value. Only the program writes it, so whatever does not
 * fit (another shape, an unplayable pair, a name taken twice or by a built-in category,
 * more than the limits) came from outside and is left out rather than shown.
 */
export function playableLists(value: unknown): WordList[] {
  if (!Array.isArray(value)) return [];
  const lists: WordList[] = [];
  for (const item of value) {
    if (lists.length === WORD_LIST_LIMITS.lists) break;
    if (!isObject(item) || typeof item.name !== 'string' || !Array.isArray(item.pairs)) continue;
    const { name } = item;
    if (normalizeListName(name) !== name || listNameProblem(name, lists.map((list) => list.name)) !== null) continue;
    if (lists.some((list) => list.name === name)) continue;
    const pairs = item.pairs.slice(0, WORD_LIST_LIMITS.pairs).map(storedPair).filter((pair) => pair !== null);
    if (pairs.length > 0) lists.push({ name, pairs });
  }
  return lists;
}

/** The stored form: compact, each pair as [German, English]. */
export function storedForm(lists: readonly WordList[]): unknown[] {
  return lists.map((list) => ({ name: list.name, pairs: list.pairs.map((pair) => [pair.de, pair.en]) }));
}
