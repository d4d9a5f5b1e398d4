// The embedded pictures, by the names the screens use.
import bgGame from '../../assets/bg_game.png';
import bgViking from '../../assets/bg_viking.jpg';
import bgVikingSmall from '../../assets/bg_viking_small.jpg';
import compassLogo from '../../assets/compass-logo.png';
import license from '../../assets/license.png';
import logo from '../../assets/logo.png';
import backIcon from '../../assets/ui/back-icon.png';
import beam from '../../assets/ui/beam.png';

export const PICTURES = {
  bg_viking: bgViking,
  bg_viking_small: bgVikingSmall,
  bg_game: bgGame,
  logo,
  'compass-logo': compassLogo,
  license,
  'ui/beam': beam,
  'back-icon': backIcon,
} as const;

// The web view keeps a shown picture decoded at its full size (the full-HD painting: 8 MiB), so
// a window that the small painting covers at one image pixel per screen pixel is given that one.
export const LARGE_PAINTING_MEDIA = '(min-width: 1081px), (min-height: 609px), (min-resolution: 1.5dppx)';
