// The rules of the game, free of screens and storage: vocabulary and the choices offered, letters,
// own word lists and their reading, the round engine, what is remembered of each pair, the random source.
export * from './types';
export { DEFAULT_SETTINGS, MAX_FAILS_CHOICES, withOfferedChoices } from './gameChoices';
export { listNameProblem, normalizeListName, playableLists, saveProblem, storedForm, withList, WORD_LIST_LIMITS } from './wordLists';
export { decodeWordListFile, readWordListText, type RejectedLine, type WordListHeader, type WordListReading } from './wordListText';
export { NAME_LENGTH_SHOWN, shortened } from './shortText';
export { WORDS } from './words';
export { ALL_CATEGORIES, ALL_CATEGORIES_CHOICE, ALL_DIRECTIONS, categoryChoices, getRandomPair, LISTENING } from './vocabulary';
export { KEYBOARD_ROWS, LETTERS, toUpper } from './letters';
export { setRandomSource } from './random';
export {
  afterRound,
  duePairs,
  isLearned,
  LEARNED_STABILITY_DAYS,
  nextDue,
  playablePairs,
  PROGRESS_LIMITS,
  ratingOf,
  REVIEW_CATEGORY,
  type PairMemory,
  type RoundRating,
} from './progress';
export {
  EMPTY_OVERVIEW,
  isEmptyOverview,
  MOST_MISSED_COUNT,
  progressOverview,
  type CategoryProgress,
  type DirectionProgress,
  type ProgressCounts,
  type MissedPair,
  type ProgressOverview,
} from './progressOverview';
export {
  createGame,
  endGame,
  failLimit,
  guessLetter,
  maskedWord,
  startRound,
  startRoundOn,
  takeHint,
} from './engine';
export { playerNameProblem, shownPlayerName, type PlayerNameProblem } from './playerNames';
export {
  DEFAULT_PRONUNCIATION,
  PRONUNCIATION_CHOICES,
  PRONUNCIATION_MEMBER,
  pronunciationOf,
  speaks,
  speaksByItself,
  type Pronunciation,
} from './pronunciation';
