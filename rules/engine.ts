// The round engine: starting rounds, guesses, hints, scoring and the highscore entry of a game.
import { LETTERS, toUpper } from './letters';
import { randomIndex } from './random';
import type { Cue, GameSettings, GameState, HighscoreEntry, RoundState } from './types';
import { DEFAULT_SETTINGS } from './gameChoices';
import { shortened } from './shortText';
import { ALL_CATEGORIES_CHOICE, getRandomPair } from './vocabulary';

const WIN_POINTS = 100;
const LOSS_POINTS = 500;
const UNKNOWN_PLAYER = 'Unbekannt';

/** Mistakes at which a round is lost; 6 when the settings give none (or 0). */
export function failLimit(settings: GameSettings): number {
  const { maxFails } = settings;
  // A stored value that is no usable number would make rounds impossible to lose.
  return typeof maxFails === 'number' && Number.isFinite(maxFails) && maxFails !== 0 ? maxFails : DEFAULT_SETTINGS.maxFails;
}

/** The round before the first draw: nothing to guess, no outcome. */
function emptyRound(): RoundState {
  return { prompt: '', answer: '', upperAnswer: '', revealed: [], guessed: [], fails: 0, outcome: null };
}

/** A fresh game: score 0 and an empty round; call startRound once the settings are final. */
export function createGame(settings: GameSettings = DEFAULT_SETTINGS): GameState {
  return { settings: { ...settings }, score: 0, round: emptyRound() };
}

/** Replaces the round by a new draw for the game's settings; the score stays. */
export function startRound(state: GameState): void {
  const { category, direction } = state.settings;
  const pair = getRandomPair(category === ALL_CATEGORIES_CHOICE ? undefined : category, direction, state.ownLists);
  const upperAnswer = toUpper(pair.answer);
  state.round = {
    prompt: pair.prompt,
    answer: pair.answer,
    upperAnswer,
    // Spaces and punctuation are shown from the start and never guessed.
    revealed: [...upperAnswer].map((ch) => !LETTERS.has(ch)),
    guessed: [],
    fails: 0,
    outcome: null,
  };
}

/** Guesses one letter (either case); anything that does not apply is ignored without a cue. */
export function guessLetter(state: GameState, input: string): Cue[] {
  const { round } = state;
  if (round.outcome) return [];
  const letter = toUpper(input);
  if (!LETTERS.has(letter) || round.guessed.includes(letter)) return [];
  round.guessed.push(letter);
  if (!revealLetter(round, letter)) return countMistake(state, ['wrong']);
  return winIfSolved(state, ['correct']);
}

/** Uncovers one hidden letter at random for the price of one mistake. */
export function takeHint(state: GameState): Cue[] {
  const { round } = state;
  if (round.outcome) return [];
  const characters = [...round.upperAnswer];
  const hidden = characters.flatMap((ch, i) => (LETTERS.has(ch) && !round.revealed[i] ? [i] : []));
  if (hidden.length === 0) return [];
  // Every hidden position counts, so a letter hidden twice is twice as likely.
  const letter = characters[hidden[randomIndex(hidden.length)]!]!;
  if (!round.guessed.includes(letter)) round.guessed.push(letter);
  revealLetter(round, letter);
  const cues = winIfSolved(state, ['correct']);
  // The hint's mistake comes after a possible win, so a hint with one life left still loses.
  return countMistake(state, cues);
}

/** The answer as shown: "_" for hidden letters, one space between neighbouring positions. */
export function maskedWord(round: RoundState): string {
  return [...round.upperAnswer].map((ch, i) => (LETTERS.has(ch) && !round.revealed[i] ? '_' : ch)).join(' ');
}

/** The highscore entry of the game as it stands; the game itself goes on unchanged. */
export function endGame(state: GameState, storedName: string | null | undefined, now: Date): HighscoreEntry {
  return {
    // a name longer than the list can show is kept as the list shows it
    name: typeof storedName === 'string' && storedName !== '' ? shortened(storedName) : UNKNOWN_PLAYER,
    score: state.score,
    date: utcCalendarDate(now),
    direction: state.settings.direction,
    category: state.settings.category,
  };
}

function revealLetter(round: RoundState, letter: string): boolean {
  let found = false;
  [...round.upperAnswer].forEach((ch, i) => {
    if (ch === letter) {
      round.revealed[i] = true;
      found = true;
    }
  });
  return found;
}

function winIfSolved(state: GameState, cues: Cue[]): Cue[] {
  const { round } = state;
  const solved = [...round.upperAnswer].every((ch, i) => !LETTERS.has(ch) || round.revealed[i]);
  if (solved) {
    state.score += WIN_POINTS;
    round.outcome = 'win';
    cues.push('win');
  }
  return cues;
}

function countMistake(state: GameState, cues: Cue[]): Cue[] {
  const { round } = state;
  round.fails += 1;
  if (round.fails >= failLimit(state.settings)) {
    state.score = Math.max(0, state.score - LOSS_POINTS);
    round.outcome = 'lose';
    cues.push('lose');
  }
  return cues;
}

function utcCalendarDate(now: Date): string {
  const pad = (value: number, digits: number) => String(value).padStart(digits, '0');
  return `${pad(now.getUTCFullYear(), 4)}-${pad(now.getUTCMonth() + 1, 2)}-${pad(now.getUTCDate(), 2)}`;
}
