// The embedded pictures, by the names the screens use.
import bgGame from '../../assets/bg_game.png';
import bgViking from '../../assets/bg_viking.jpg';
import compassLogo from '../../assets/compass-logo.png';
import license from '../../assets/license.png';
import logo from '../../assets/logo.png';
import backIcon from '../../assets/ui/back-icon.png';
import beam from '../../assets/ui/beam.png';

export const PICTURES = {
  bg_viking: bgViking,
  bg_game: bgGame,
  logo,
  'compass-logo': compassLogo,
  license,
  'ui/beam': beam,
  'back-icon': backIcon,
} as const;
