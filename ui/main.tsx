import { render } from 'preact';
import RootLayout from './_layout';
import { installGlobalStyles } from './globalStyles';

installGlobalStyles();
render(<RootLayout />, document.getElementById('root')!);
