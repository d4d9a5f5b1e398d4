// Every route path typed into the address bar: the host answers each with the start page,
// and the interface opens that route alone (or the not-found page). Each case starts the
// program afresh: WebKitWebDriver's navigation never reports completion when it leaves a page
// that is still preparing its sounds, as the game screen does right after it opens.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { ORIGIN, type RunningGame } from './desktop';
import { desktopSuite } from './desktopSuite';
import { waitFor } from '../support/processes';
import { shownScreen } from './screens';

const CASES = [
  { path: '/', route: 'index', headerTitle: null },
  { path: '/game', route: 'game', headerTitle: 'Spiel' },
  { path: '/highscore', route: 'highscore', headerTitle: 'Highscores' },
  { path: '/settings', route: 'settings', headerTitle: 'Einstellungen' },
  { path: '/license', route: 'license', headerTitle: 'Lizenz' },
  { path: '/players', route: 'players', headerTitle: 'Wer spielt?' },
  { path: '/legal/lizense', route: 'legal/lizense', headerTitle: 'legal/lizense' },
  { path: '/nirgendwo/zu/finden', route: 'not-found', headerTitle: null },
  // a trailing slash and a query are not part of the route
  { path: '/settings/', route: 'settings', headerTitle: 'Einstellungen' },
  { path: '/highscore?von=adresse', route: 'highscore', headerTitle: 'Highscores' },
] as const;

describe('route paths in the address bar', () => {
  const suite = desktopSuite();
  let game: RunningGame;

  beforeEach(async () => {
    game = await suite.desktop.launch();
  });
  afterEach(async () => {
    expect(await game.quit()).toBe(0);
  });

  it.each(CASES)('$path opens $route from the start page', async ({ path, route, headerTitle }) => {
    const { session } = game;
    await session.navigate(`${ORIGIN}${path}`);
    const shown = await waitFor(`route ${route}`, async () => {
      const screen = await shownScreen(session);
      return screen?.route === route ? screen : undefined;
    });
    // opened alone: no entry below it, so no back control
    expect(shown).toEqual({ route, headerTitle, hasBackControl: false });
    const page = await session.execute<{ entries: number; bundle: boolean; root: boolean; title: string }>(`return {
      entries: document.querySelectorAll('.stack-entry').length,
      bundle: !!document.querySelector('script[defer][src^="/bundles/entry-"]'),
      root: !!document.getElementById('root'),
      title: document.title,
    };`);
    expect(page).toEqual({ entries: 1, bundle: true, root: true, title: 'Rabenwort 2.0 – Wikinger' });
    if (route === 'not-found') {
      const text = await session.execute<string>("return document.querySelector('.not-found').textContent");
      expect(text).toContain('Seite nicht gefunden');
    }
  });
});
