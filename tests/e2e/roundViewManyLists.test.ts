// The most own word lists the settings allow, 20 with names of 30 characters, in the real
// window: the categories fold into one button, so the round still stands whole in one view, and
// every list is reached through the panel that button opens, by pointer and by keyboard.
// Clicks and keys are real X input (XTest).
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { encode } from 'fast-png';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { categoryChoices, REVIEW_CATEGORY } from '../../rules';
import { Desktop } from './desktop';
import { waitFor } from '../support/processes';
import { framesDrawn, press, steerDrawsToFirst, texts, waitForRoute, waitForText } from './screens';
import { centre, expectWholeRoundInView, partNamed, TOP, view } from './roundInView';
import type { WebDriverSession } from './webdriver';
import { clickAt, pressKeyIn, windowPixels } from './xwindow';

const TITLE = 'Rabenwort 2 – Nebelfjord';
/** where the screenshots for the documentation go, when asked for */
const SHOTS = process.env.RW2_SCREENSHOTS;
const SIZES = [
  { width: 900, height: 600 },
  { width: 1920, height: 1080 },
] as const;

/** 20 lists, each named with 30 wide characters and holding one pair that tells which list plays. */
const LISTS = Array.from({ length: 20 }, (_, i) => {
  const number = String(i + 1).padStart(2, '0');
  return { name: `Wachtmeisterwohnungsweg Nr. ${number}`, pairs: [[`das Haus ${number}`, `the house ${number}`]] };
});
const EVERY_CHOICE = [...categoryChoices, ...LISTS.map((l) => l.name), '📚 Wiederholen'];
const opener = (name: string) => `${name === REVIEW_CATEGORY ? '📚 Wiederholen' : name} ▾`;

interface Panel {
  choices: { text: string; box: [number, number, number, number]; onTop: boolean; button: boolean }[];
  /** the panel's own room to scroll: none, every choice shows at once */
  room: number;
  expanded: string | null;
  focused: string;
}

async function panel(session: WebDriverSession): Promise<Panel> {
  return session.execute<Panel>(`${TOP}
    const panel = top.querySelector('.categoryPanel');
    const choices = panel ? [...panel.querySelectorAll('.choice')].map((el) => {
      const r = el.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return { text: el.textContent.trim(), box: [r.left, r.top, r.right, r.bottom], onTop: !!hit && el.contains(hit), button: el.tagName === 'BUTTON' };
    }) : [];
    return {
      choices,
      room: panel ? panel.scrollHeight - panel.clientHeight : 0,
      expanded: top.querySelector('.categoryOpener').getAttribute('aria-expanded'),
      focused: document.activeElement?.textContent.trim() ?? '',
    };`);
}

describe.each(SIZES)('20 own lists of 30-character names in a window of $width × $height', (size) => {
  let desktop: Desktop;
  let session: WebDriverSession;
  const display = () => desktop.display.name;

  async function saveShot(what: string): Promise<void> {
    if (!SHOTS) return;
    await framesDrawn(session, 3);
    const pixels = windowPixels(display(), TITLE);
    mkdirSync(SHOTS, { recursive: true });
    writeFileSync(join(SHOTS, `game-${size.width}x${size.height}-${what}.png`), encode({ width: pixels.width, height: pixels.height, data: pixels.rgb, channels: 3 }));
  }

  beforeAll(async () => {
    desktop = await Desktop.open(undefined, { width: 1920, height: 1080 });
    session = (await desktop.launch()).session;
    await session.setWindowSize(size.width, size.height);
    await waitFor('the window at its size', async () => {
      const inner = await session.execute<number[]>('return [innerWidth, innerHeight];');
      return inner[0] === size.width && inner[1] === size.height ? true : undefined;
    });
    await session.execute("localStorage.setItem('rw2_wordlists', arguments[0]);", JSON.stringify(LISTS));
    await steerDrawsToFirst(session);
    await press(session, '▶ Spielen');
    await waitForRoute(session, 'game');
    await waitForText(session, '.prompt', (t) => t.length > 0, 'the first prompt');
  });
  afterAll(async () => {
    await desktop?.close();
  });

  it('folds the categories into one button and keeps the round in one view', async () => {
    await framesDrawn(session, 3);
    const shown = await view(session);
    await saveShot('many-lists');
    expectWholeRoundInView(shown, size);
    expect(shown.parts.filter((p) => p.name.endsWith(' ▾')).map((p) => p.name)).toEqual([opener('Alle')]);
    // the other selectors keep their rows
    expect(await texts(session, '.settingsCard .choice')).toEqual(['DE→EN', 'EN→DE', expect.stringContaining('🎧 Hören'), '2', '3', '4', '5', '6', '7']);
  });

  it('offers every category in the panel and plays the list chosen there by pointer', async () => {
    clickAt(display(), TITLE, ...centre(partNamed(await view(session), opener('Alle'))));
    const open = await waitFor('the panel', async () => {
      const shown = await panel(session);
      return shown.choices.length > 0 ? shown : undefined;
    });
    await saveShot('many-lists-panel');
    expect(open.choices.map((c) => c.text)).toEqual(EVERY_CHOICE);
    expect(open.choices.every((c) => c.button)).toBe(true);
    const outside = open.choices.filter(({ box: [l, t, r, b], onTop }) => !onTop || l < 0 || t < 64 || r > size.width || b > size.height);
    expect(outside.map((c) => c.text)).toEqual([]);
    expect([open.room, open.expanded, open.focused]).toEqual([0, 'true', 'Alle']);
    const screenScroll = await session.execute<number[]>(`${TOP} const s = top.querySelector('.screen'); return [s.scrollTop, s.scrollHeight - s.clientHeight, scrollY];`);
    expect(screenScroll).toEqual([0, 0, 0]);

    const last = LISTS.at(-1)!;
    clickAt(display(), TITLE, ...centre({ name: last.name, box: open.choices.find((c) => c.text === last.name)!.box, onTop: true }));
    await waitForText(session, '.prompt', (t) => t === last.pairs[0]![0], 'a round of the chosen list');
    const closed = await panel(session);
    expect([closed.choices.length, closed.expanded, closed.focused]).toEqual([0, 'false', opener(last.name)]);
    expectWholeRoundInView(await view(session), size);
    // the focus came back by the pointer's choice: Enter there opens nothing
    pressKeyIn(display(), TITLE, 'Return');
    await framesDrawn(session, 3);
    expect((await panel(session)).expanded).toBe('false');
  });

  it('reaches every choice by keyboard: Tab to the button, Enter opens, Escape closes, Enter on a choice plays it, a second Enter opens nothing', async () => {
    const current = LISTS.at(-1)!;
    const before = LISTS.at(-2)!;
    // away and back by Tab, so the button is chosen by keyboard
    pressKeyIn(display(), TITLE, 'shift+Tab');
    pressKeyIn(display(), TITLE, 'Tab');
    await waitFor('the button chosen by Tab', async () => ((await panel(session)).focused === opener(current.name) ? true : undefined));
    pressKeyIn(display(), TITLE, 'Return');
    await waitFor('the panel with the current list focused', async () => {
      const shown = await panel(session);
      return shown.expanded === 'true' && shown.focused === current.name ? true : undefined;
    });
    pressKeyIn(display(), TITLE, 'Escape');
    await waitFor('the panel closed, the focus back', async () => {
      const shown = await panel(session);
      return shown.expanded === 'false' && shown.focused === opener(current.name) ? true : undefined;
    });
    expect(await texts(session, '.prompt')).toEqual([current.pairs[0]![0]]);

    pressKeyIn(display(), TITLE, 'Return');
    await waitFor('the panel again', async () => ((await panel(session)).focused === current.name ? true : undefined));
    pressKeyIn(display(), TITLE, 'shift+Tab');
    await waitFor('the list before', async () => ((await panel(session)).focused === before.name ? true : undefined));
    pressKeyIn(display(), TITLE, 'Return');
    await waitForText(session, '.prompt', (t) => t === before.pairs[0]![0], 'a round of the list chosen by keyboard');
    const closed = await panel(session);
    expect([closed.expanded, closed.focused]).toEqual(['false', opener(before.name)]);
    expect(await session.execute<string | null>("return localStorage.getItem('rw2_settings');")).toContain(before.name);
    expectWholeRoundInView(await view(session), size);
    // the button got the focus back from the choice, not from the player: Enter there opens nothing
    pressKeyIn(display(), TITLE, 'Return');
    await framesDrawn(session, 3);
    expect((await panel(session)).expanded).toBe('false');
  });
});
