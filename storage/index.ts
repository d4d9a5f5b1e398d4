// The stored records and the store beneath them: everything the screens may use.
export {
  getStore,
  localStorageStore,
  setStore,
  type KeyValueStore,
} from './store';
export {
  SETTINGS_KEY,
  loadGameSettings,
  loadPlayerName,
  loadPronunciation,
  saveGameSettings,
  savePlayerName,
  savePronunciation,
} from './settingsRecord';
export { HIGHSCORES_KEY, clearHighscores, finishGame, loadHighscores, recordHighscore } from './highscoresRecord';
export { isStorageFull } from './refusal';
export { deleteWordList, loadWordLists, saveWordList, WORDLISTS_KEY, type SaveOutcome } from './wordLists';
export {
  addPlayer,
  choosePlayer,
  loadEveryonesProgress,
  loadPlayers,
  PlayersRefusal,
  removePlayer,
  renamePlayer,
  type Player,
  type PlayerProgress,
  type Players,
} from './players';
export { PLAYERS_KEY } from './playersRecord';
export { clearProgress, LISTENING_PROGRESS_KEY, loadProgress, PROGRESS_KEY, recordRound } from './progressRecord';
