import type { ComponentType } from 'preact';
import GameScreen from '../game';
import HighscoresScreen from '../highscore';
import HomeScreen from '../index';
import LicenceTextPage from '../legal/lizense';
import LicenceImageScreen from '../license';
import SettingsScreen from '../settings';

/** The screen component of each route, by route name. */
export const SCREENS: Readonly<Record<string, ComponentType>> = {
  index: HomeScreen,
  game: GameScreen,
  highscore: HighscoresScreen,
  settings: SettingsScreen,
  license: LicenceImageScreen,
  'legal/lizense': LicenceTextPage,
};
