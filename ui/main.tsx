import { render } from 'preact';
import RootLayout from './navigation/RootLayout';
import { SCREENS } from './routeScreens';
import { installGlobalStyles } from './theme/globalStyles';

installGlobalStyles();
render(<RootLayout screens={SCREENS} />, document.getElementById('root')!);
