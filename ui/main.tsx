import { render } from 'preact';
import RootLayout from './navigation/RootLayout';
import { installGlobalStyles } from './theme/globalStyles';

installGlobalStyles();
render(<RootLayout />, document.getElementById('root')!);
