// Which screen each route shows: the one place where navigation meets the screens.
import type { ScreenTable } from './navigation/screenTable';
import GameScreen from './screens/game/GameScreen';
import HighscoresScreen from './screens/highscores/HighscoresScreen';
import HomeScreen from './screens/home/HomeScreen';
import LicenseImageScreen from './screens/license/LicenseImageScreen';
import LicenseTextPage from './screens/license/LicenseTextPage';
import { NotFoundScreen } from './screens/notFound/NotFoundScreen';
import PlayersScreen from './screens/players/PlayersScreen';
import ProgressScreen from './screens/progress/ProgressScreen';
import SettingsScreen from './screens/settings/SettingsScreen';

export const SCREENS: ScreenTable = {
  byRoute: {
    index: HomeScreen,
    game: GameScreen,
    highscore: HighscoresScreen,
    settings: SettingsScreen,
    license: LicenseImageScreen,
    progress: ProgressScreen,
    players: PlayersScreen,
    'legal/lizense': LicenseTextPage,
  },
  notFound: NotFoundScreen,
};
