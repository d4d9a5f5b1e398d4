// Which screen each route shows: the one place where navigation meets the screens.
import type { ScreenTable } from './navigation/screenTable';
import GameScreen from './screens/game/GameScreen';
import HighscoresScreen from './screens/highscores/HighscoresScreen';
import HomeScreen from './screens/home/HomeScreen';
import LicenceImageScreen from './screens/licence/LicenceImageScreen';
import LicenceTextPage from './screens/licence/LicenceTextPage';
import { NotFoundScreen } from './screens/notFound/NotFoundScreen';
import SettingsScreen from './screens/settings/SettingsScreen';

export const SCREENS: ScreenTable = {
  byRoute: {
    index: HomeScreen,
    game: GameScreen,
    highscore: HighscoresScreen,
    settings: SettingsScreen,
    license: LicenceImageScreen,
    'legal/lizense': LicenceTextPage,
  },
  notFound: NotFoundScreen,
};
