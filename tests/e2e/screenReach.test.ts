// Every screen at the window's own size of 900 × 600: whatever the player needs lies below the
// header and inside the window (on the home and game screens without any scrolling), or, where a screen is longer than the window, in a scroll view
// that shows a scroll bar and brings it into sight.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { Desktop, ORIGIN, type RunningGame } from './desktop';
import { press, waitForRoute, waitForText } from './screens';
import type { WebDriverSession } from './webdriver';

interface Reach {
  /** what the screen offers the player */
  checked: number;
  /** parts below the edge or under the header that no scroll bar leads to */
  hidden: string[];
  /** [scroll height, visible height] of each scroll view that has more than it shows */
  scrollViews: number[][];
}

/** Looks at the top screen as it is shown, scrolled to its start. */
async function reach(session: WebDriverSession): Promise<Reach> {
  return session.execute<Reach>(`
    const top = [...document.querySelectorAll('.stack-entry')].pop();
    const headerBottom = top.querySelector('.header')?.getBoundingClientRect().bottom ?? 0;
    const inView = (r) => r.top >= headerBottom - 0.5 && r.bottom <= innerHeight + 0.5 && r.left >= -0.5 && r.right <= innerWidth + 0.5;
    const scrolls = (el) => ['auto', 'scroll'].includes(getComputedStyle(el).overflowY) && el.scrollHeight > el.clientHeight + 1;
    const parts = [...top.querySelectorAll('button, input, textarea, a, h1, h2, h3, p, li, .title, .row, img:not([alt=""])')]
      .filter((el) => !el.closest('.header') && el.getClientRects().length > 0 && el.getBoundingClientRect().height > 0);
    const hidden = [];
    for (const el of parts) {
      if (inView(el.getBoundingClientRect())) continue;
      let view = el.parentElement;
      while (view && !scrolls(view)) view = view.parentElement;
      const name = (el.getAttribute('aria-label') ?? el.textContent).trim().slice(0, 30) || el.tagName;
      // the web view draws its scroll bars over the content, so a bar takes no width: it is there unless turned off
      if (!view || getComputedStyle(view).scrollbarWidth === 'none') { hidden.push(name + ': no scroll bar'); continue; }
      const was = view.scrollTop;
      el.scrollIntoView({ block: 'nearest' });
      const r = el.getBoundingClientRect();
      // a part taller than the window is reached when its top comes into sight
      if (!(r.top >= headerBottom - 0.5 && (r.bottom <= innerHeight + 0.5 || r.height > innerHeight - headerBottom))) hidden.push(name + ': out of reach');
      view.scrollTop = was;
    }
    const scrollViews = [...top.querySelectorAll('*')].filter(scrolls).map((v) => [v.scrollHeight, v.clientHeight]);
    return { checked: parts.length, hidden, scrollViews };`);
}

describe('every screen at 900 × 600', () => {
  let desktop: Desktop;
  let game: RunningGame;

  beforeAll(async () => {
    desktop = await Desktop.open();
    game = await desktop.launch();
  });
  afterAll(async () => {
    await desktop?.close();
  });

  const screens = [
    { route: 'index', open: async () => undefined, least: 5 },
    { route: 'game', open: (s: WebDriverSession) => press(s, '▶ Spielen'), least: 40 },
    { route: 'highscore', open: (s: WebDriverSession) => press(s, '🏆 Highscores'), least: 1 },
    { route: 'settings', open: (s: WebDriverSession) => press(s, '⚙️ Einstellungen'), least: 5 },
    { route: 'license', open: (s: WebDriverSession) => press(s, '📜 Lizenz'), least: 1 },
    { route: 'players', open: (s: WebDriverSession) => press(s, '👤 Wer spielt?'), least: 5 },
    { route: 'legal/lizense', open: (s: WebDriverSession) => s.navigate(`${ORIGIN}/legal/lizense`), least: 5 },
  ];
  for (const { route, open, least } of screens) {
    it(`leaves nothing out of reach on the screen "${route}"`, async () => {
      const { session } = game;
      // each screen opened afresh from the start page, as after a start of the program
      await session.navigate(`${ORIGIN}/`);
      await waitForRoute(session, 'index');
      await open(session);
      await waitForRoute(session, route);
      if (route === 'game') await waitForText(session, '.prompt', (t) => t.length > 0, 'the first prompt');
      const found = await reach(session);
      expect(found.hidden).toEqual([]);
      expect(found.checked).toBeGreaterThanOrEqual(least);
      // home and game need no scrolling at all at this size: every button is in sight, and no
      // scroll indicator shows and fades
      if (route === 'game' || route === 'index') expect(found.scrollViews).toEqual([]);
    });
  }
});
