import { render } from 'preact';
import { hostAnnouncementChannel, relayAnnouncements } from './accessibility/announcementRelay';
import RootLayout from './navigation/RootLayout';
import { SCREENS } from './routeScreens';
import { installGlobalStyles } from './theme/globalStyles';

// The start page is served as it is (lang="en"), but everything the game says is German, and
// assistive technology picks its voice from the document's language; the few English words
// carry lang="en" where they stand.
document.documentElement.lang = 'de';
installGlobalStyles();
const announcements = hostAnnouncementChannel();
if (announcements) relayAnnouncements(document.body, announcements);
render(<RootLayout screens={SCREENS} />, document.getElementById('root')!);
