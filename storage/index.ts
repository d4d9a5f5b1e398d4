// The stored records and the store beneath them: everything the screens may use.
export {
  getStore,
  localStorageStore,
  setStore,
  type KeyValueStore,
} from './store';
export {
  HIGHSCORES_KEY,
  SETTINGS_KEY,
  clearHighscores,
  finishGame,
  loadGameSettings,
  loadHighscores,
  loadPlayerName,
  recordHighscore,
  saveGameSettings,
  savePlayerName,
} from './records';
export { deleteWordList, loadWordLists, saveWordList, WORDLISTS_KEY, type SaveOutcome } from './wordLists';
