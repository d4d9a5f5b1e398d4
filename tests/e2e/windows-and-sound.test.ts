// What the page cannot do to the window (open another one), and the sound cues in the real
// web view: served as audio/mpeg, played when switched on, and never able to stop the game.
import { describe, expect, it } from 'vitest';
import { desktopSuite } from './desktopSuite';
import { waitFor } from '../support/processes';
import { findButton, framesDrawn, press, steerDrawsToFirst, textOf, waitForRoute, waitForText } from './screens';
import type { WebDriverSession } from './webdriver';

const suite = desktopSuite({ launch: true, route: 'index' });

/** Adds a pressable element above everything else on the page and returns its reference. */
async function addTrigger(session: WebDriverSession, html: string) {
  const found = await session.execute<unknown>(
    `document.getElementById('e2e-trigger')?.remove();
    const holder = document.createElement('div');
    holder.id = 'e2e-trigger';
    holder.style.cssText = 'position:fixed;left:0;top:0;z-index:99999;background:#fff;padding:8px';
    holder.innerHTML = arguments[0];
    document.body.appendChild(holder);
    return holder.firstElementChild;`,
    html,
  );
  return found as Parameters<WebDriverSession['click']>[0];
}

describe('new windows', () => {
  const MAKER = 'https://nebelfjord.example/';
  // The maker's own website may go to the system's browser (at most once per press); any
  // other address goes nowhere. The main window never changes. Each attempt at the maker's
  // site names its own address, so whatever reaches the browser is told apart.
  const ATTEMPTS: { name: string; handsOut?: string; open: (session: WebDriverSession) => Promise<void> }[] = [
    {
      name: 'window.open from a script',
      handsOut: `${MAKER}?von=skript`,
      open: (s) => s.execute(`window.open('${MAKER}?von=skript', '_blank');`),
    },
    {
      name: 'window.open of a foreign site on a click',
      open: async (s) => s.click(await addTrigger(s, `<button onclick="window.open('https://fremd.example/')">auf</button>`)),
    },
    {
      name: 'window.open of a route on a click',
      open: async (s) => s.click(await addTrigger(s, `<button onclick="window.open('/game', 'neu')">auf</button>`)),
    },
    {
      name: "a target=_blank link to the maker's site",
      handsOut: `${MAKER}?von=link`,
      open: async (s) => s.click(await addTrigger(s, `<a href="${MAKER}?von=link" target="_blank">extern</a>`)),
    },
    {
      name: 'a target=_blank link to a route',
      open: async (s) => s.click(await addTrigger(s, '<a href="/highscore" target="_blank" rel="noopener">intern</a>')),
    },
    {
      name: "the home screen's website link",
      handsOut: MAKER,
      open: async (s) => s.click(await findButton(s, 'nebelfjord.example')),
    },
  ];
  const MAKER_ADDRESSES = ATTEMPTS.flatMap((a) => (a.handsOut ? [a.handsOut] : []));

  it.each(ATTEMPTS)('$name opens no window and leaves the page as it was', async ({ open, handsOut }) => {
    const { session } = suite.game;
    await open(session);
    // the web view has asked the program about the attempt before it draws again
    await framesDrawn(session);
    expect(await session.windowHandles()).toHaveLength(1);
    expect(new URL(await session.currentUrl()).pathname).toBe('/');
    await waitForRoute(session, 'index');
    const handedOut = suite.desktop.home.handedOut();
    if (handsOut) expect(handedOut.filter((address) => address === handsOut).length).toBeLessThanOrEqual(1);
    for (const address of handedOut) expect(MAKER_ADDRESSES).toContain(address);
    await session.execute("document.getElementById('e2e-trigger')?.remove();");
  });
});

describe('sound cues', () => {
  it('serves every cue file as audio/mpeg', async () => {
    const { session } = suite.game;
    await steerDrawsToFirst(session);
    await recordPlays(session);
    await press(session, '▶ Spielen');
    await waitForRoute(session, 'game');
    const urls = await waitFor('the game to fetch its four cue files', async () => {
      const found = await session.execute<string[]>('return window.__e2eFetched.filter((u) => /[.]mp3$/.test(u));');
      return new Set(found).size === 4 ? [...new Set(found)] : undefined;
    });
    const answers = await session.executeAsync<{ url: string; status: number; type: string | null; head: number[] }[]>(
      `const done = arguments[arguments.length - 1];
      Promise.all(arguments[0].map(async (url) => {
        const response = await fetch(url);
        const bytes = new Uint8Array(await response.arrayBuffer());
        return { url, status: response.status, type: response.headers.get('content-type'), head: [...bytes.slice(0, 3)] };
      })).then(done, (e) => done([{ url: String(e), status: 0, type: null, head: [] }]));`,
      urls,
    );
    for (const answer of answers) {
      expect(answer, answer.url).toMatchObject({ status: 200, type: 'audio/mpeg' });
      // an ID3 tag or an MPEG frame sync: the sound itself, not the start page
      const id3 = answer.head[0] === 0x49 && answer.head[1] === 0x44 && answer.head[2] === 0x33;
      const sync = answer.head[0] === 0xff && (answer.head[1]! & 0xe0) === 0xe0;
      expect(id3 || sync, answer.url).toBe(true);
    }
  });

  it('plays the cues of a round with sound on', async () => {
    const { session } = suite.game;
    // no player before the sound is first switched on
    expect(await session.execute<number>('return window.__e2ePlayers;')).toBe(0);
    await press(session, '🔇 Sound aus');
    await findButton(session, '🔊 Sound an');
    await waitFor('a player for each of the four cues', async () =>
      (await session.execute<number>('return window.__e2ePlayers;')) === 4 ? true : undefined,
    );
    // "das Buch" → "book": a hit, a miss, a hit, then the winning letter
    for (const key of ['b', 'q', 'o', 'k']) await session.pressKeys(key);
    await waitForText(session, '.overlay .headline', (t) => t === 'GESCHAFFT!');
    const plays = await waitFor('every play() to settle', async () => {
      const found = await session.execute<string[]>('return window.__e2ePlays.map((p) => p.state);');
      return found.every((state) => state !== 'pending') ? found : undefined;
    });
    // correct, wrong, correct, correct + win
    expect(plays).toHaveLength(5);
    for (const state of plays) expect(state).toMatch(/^(resolved|rejected:\w+)$/);
    expect(await pageErrors(session)).toEqual([]);
  });

  it('goes on unchanged when the web view refuses to play', async () => {
    const { session } = suite.game;
    await session.execute(`HTMLMediaElement.prototype.play = function () {
      window.__e2ePlays.push({ state: 'refused' });
      return Promise.reject(new DOMException('no audio device', 'NotAllowedError'));
    };`);
    // the sound switch still has the focus and would take an Enter for itself
    await press(session, 'Weiter (Enter)');
    await waitForText(session, '.scoreLine', (t) => t.startsWith('Score: 100 · Fehler: 0/'), 'the next round');
    for (const key of ['q', 'b', 'o', 'k']) await session.pressKeys(key);
    await waitForText(session, '.overlay .headline', (t) => t === 'GESCHAFFT!');
    expect(await textOf(session, '.scoreLine')).toMatch(/^Score: 200 · Fehler: 1\//);
    const refused = await session.execute<number>("return window.__e2ePlays.filter((p) => p.state === 'refused').length;");
    expect(refused).toBe(5);
    expect(await pageErrors(session)).toEqual([]);
  });
});

/** Records every fetch, each player made, each play() and its outcome, and every uncaught error of the page. */
async function recordPlays(session: WebDriverSession): Promise<void> {
  await session.execute(`
    window.__e2ePlays = [];
    window.__e2eErrors = [];
    window.__e2eFetched = [];
    window.__e2ePlayers = 0;
    const RealAudio = window.Audio;
    window.Audio = function (src) {
      window.__e2ePlayers++;
      return new RealAudio(src);
    };
    const fetchFile = window.fetch;
    window.fetch = function (input, init) {
      window.__e2eFetched.push(new URL(input instanceof Request ? input.url : String(input), location.href).href);
      return fetchFile.call(this, input, init);
    };
    addEventListener('error', (e) => window.__e2eErrors.push(String(e.message)));
    addEventListener('unhandledrejection', (e) => window.__e2eErrors.push('unhandled: ' + String(e.reason)));
    const play = HTMLMediaElement.prototype.play;
    HTMLMediaElement.prototype.play = function () {
      const record = { state: 'pending' };
      window.__e2ePlays.push(record);
      const started = play.call(this);
      Promise.resolve(started).then(() => { record.state = 'resolved'; }, (e) => { record.state = 'rejected:' + e.name; });
      return started;
    };`);
}

async function pageErrors(session: WebDriverSession): Promise<string[]> {
  return session.execute<string[]>('return window.__e2eErrors;');
}
