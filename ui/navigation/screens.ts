import type { ComponentType } from 'preact';
import GameScreen from '../screens/game/GameScreen';
import HighscoresScreen from '../screens/highscores/HighscoresScreen';
import HomeScreen from '../screens/home/HomeScreen';
import LicenceTextPage from '../screens/license/LicenceTextPage';
import LicenceImageScreen from '../screens/license/LicenceImageScreen';
import SettingsScreen from '../screens/settings/SettingsScreen';
import type { RouteName } from './routes';

/** The screen component of each route, by route name. */
export const SCREENS: Readonly<Record<RouteName, ComponentType>> = {
  index: HomeScreen,
  game: GameScreen,
  highscore: HighscoresScreen,
  settings: SettingsScreen,
  license: LicenceImageScreen,
  'legal/lizense': LicenceTextPage,
};
