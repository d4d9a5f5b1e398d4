// The shapes shared by the rules, the stored records and the screens.

/** One vocabulary record. */
export interface WordEntry {
  readonly de: string;
  readonly en: string;
  readonly cat: string;
}

/** One pair of an own word list: German and English side, as they are shown and guessed. */
export interface VocabularyPair {
  readonly de: string;
  readonly en: string;
}

/** A word list of the player's own, played as a category under its name. */
export interface WordList {
  readonly name: string;
  readonly pairs: readonly VocabularyPair[];
}

/** Where a pair comes from: its built-in category or its own list, and its two sides. */
export interface PairOrigin extends VocabularyPair {
  readonly source: string;
}

/** A drawn pair: the text shown and the text to guess. */
export interface WordPair {
  prompt: string;
  answer: string;
}

/** German prompt, English prompt, or the English word heard and not shown (a dictation). */
export type Direction = 'DE→EN' | 'EN→DE' | '🎧 Hören';

export type Cue = 'correct' | 'wrong' | 'win' | 'lose';

export type Outcome = 'win' | 'lose';

/** The stored settings; members the program does not know travel along unchanged. */
export interface GameSettings {
  name: string;
  /** normally a Direction; a stored value is used as it is */
  direction: string;
  category: string;
  maxFails: number;
  [other: string]: unknown;
}

export interface RoundState {
  prompt: string;
  answer: string;
  upperAnswer: string;
  /** one flag per character of upperAnswer */
  revealed: boolean[];
  /** every letter guessed this round, once each, in order */
  guessed: string[];
  fails: number;
  outcome: Outcome | null;
  /** the pair the round asks for, where it has one */
  origin?: PairOrigin;
}

export interface GameState {
  settings: GameSettings;
  score: number;
  round: RoundState;
  /** the player's own word lists, each a category beside the built-in ones */
  ownLists?: readonly WordList[];
}

export interface HighscoreEntry {
  name: string;
  score: number;
  /** UTC calendar date, YYYY-MM-DD */
  date: string;
  direction: string;
  category: string;
}

/** A uniform random source on [0, 1). */
export type RandomSource = () => number;
