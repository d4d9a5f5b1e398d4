// The spoken word on the game screen, with the page's speech interface replaced by a recorder:
// what is said, in which voice and language, when, and never while the sound is off.
// Every draw returns 0, so the first entry of the pool is asked: "das Buch" – "book" for "Alle".
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { SPEECH_AFTER_CUE_MS } from '../../ui/screens/game/GameController';
import { browserSuite, fixRandom, framesDrawn, screenshot, waitForShownRound } from './harness';

const suite = browserSuite();

const GAME = '.stack-entry[data-route="game"]';

interface Voice {
  name: string;
  lang: string;
}
// as the Linux web view lists them
const FLITE: Voice[] = ['kal', 'slt', 'rms', 'awb'].map((name) => ({ name, lang: 'en-US' }));
const WINDOWS_GERMAN: Voice[] = [
  { name: 'Hedda', lang: 'de-DE' },
  { name: 'Zira', lang: 'en-US' },
  { name: 'Hazel', lang: 'en-GB' },
];

/** One line per call: "Hazel en-GB: book", or "cancel". */
type Said = string[];

/**
 * A fresh profile on the game screen whose speech interface records what it is asked. The
 * voices arrive a moment after the page starts, as in the web views.
 */
async function openGame(voices: Voice[], settings?: object, fromHome = false): Promise<Page> {
  const context = await suite.browser.newContext({ viewport: { width: 900, height: 600 } });
  const page = await context.newPage();
  await page.clock.install({ time: 0 });
  await fixRandom(page, [0]);
  await page.addInitScript((list: Voice[]) => {
    const w = window as unknown as { said: string[] };
    w.said = [];
    let known: Voice[] = [];
    const target = new EventTarget();
    class Utterance {
      voice: Voice | null = null;
      lang = '';
      rate = 1;
      onend: (() => void) | null = null;
      onerror: (() => void) | null = null;
      constructor(readonly text: string) {}
    }
    const synthesis = {
      getVoices: () => known,
      speak: (u: Utterance) => w.said.push(`${u.voice?.name} ${u.lang}: ${u.text}`),
      cancel: () => w.said.push('cancel'),
      addEventListener: target.addEventListener.bind(target),
      removeEventListener: target.removeEventListener.bind(target),
    };
    Object.defineProperty(window, 'speechSynthesis', { value: synthesis, configurable: true });
    Object.defineProperty(window, 'SpeechSynthesisUtterance', { value: Utterance, configurable: true });
    window.HTMLMediaElement.prototype.play = () => Promise.resolve();
    setTimeout(() => {
      known = list;
      target.dispatchEvent(new Event('voiceschanged'));
    }, 50);
  }, voices);
  if (settings) {
    await page.goto(`${suite.server.url}/`);
    await page.evaluate((text) => localStorage.setItem('rw2_settings', text), JSON.stringify(settings));
  }
  if (fromHome) {
    await page.goto(`${suite.server.url}/`);
    await page.getByRole('button', { name: '▶ Spielen' }).click();
  } else await page.goto(`${suite.server.url}/game`);
  await waitForShownRound(page);
  return page;
}

const said = (page: Page) => page.evaluate(() => (window as unknown as { said: Said }).said.splice(0));
const spoken = async (page: Page) => (await said(page)).filter((line) => line !== 'cancel');
const inGame = (page: Page, selector: string) => page.locator(`${GAME} ${selector}`);

async function typeLetters(page: Page, letters: string) {
  for (const letter of letters) await page.keyboard.press(letter);
}

/** Lets the page's clock run past the wait before the word, with every frame it draws meanwhile. */
async function pastTheCue(page: Page) {
  await page.clock.runFor(SPEECH_AFTER_CUE_MS + 500);
  await framesDrawn(page);
}

describe('the word at the end of a round', () => {
  it('is said once after the outcome\'s cue, in a British voice before others, and never while the sound is off', async () => {
    const page = await openGame(WINDOWS_GERMAN);
    await typeLetters(page, 'bok');
    await expect.poll(() => inGame(page, '.headline').innerText()).toBe('GESCHAFFT!');
    await pastTheCue(page);
    expect(await spoken(page)).toEqual([]);

    await inGame(page, '.soundSwitch').click();
    await page.keyboard.press('Enter');
    await typeLetters(page, 'boxqwzyv'); // lost: the English word is said as well
    await expect.poll(() => inGame(page, '.headline').innerText()).toBe('VERLOREN');
    await page.clock.runFor(SPEECH_AFTER_CUE_MS - 200);
    expect(await spoken(page)).toEqual([]);
    await pastTheCue(page);
    expect(await spoken(page)).toEqual(['Hazel en-GB: book']);
    await inGame(page, '.resultCard').scrollIntoViewIfNeeded();
    await screenshot(page, 'speech-result-card');

    // the card's 🔊 says it again; the sound switched off silences it at once
    await inGame(page, '.speakWord').click();
    expect(await said(page)).toEqual(['cancel', 'Hazel en-GB: book']);
    await inGame(page, '.soundSwitch').click();
    expect(await said(page)).toEqual(['cancel']);
  });

  it('waits for no word when the next round starts first, and says nothing by itself under "nur mit 🔊"', async () => {
    const page = await openGame(FLITE, { pronunciation: 'onPress' });
    await inGame(page, '.soundSwitch').click();
    await typeLetters(page, 'bok');
    await pastTheCue(page);
    expect(await spoken(page)).toEqual([]);
    await inGame(page, '.speakWord').click();
    expect(await spoken(page)).toEqual(['kal en-US: book']);

    const auto = await openGame(FLITE);
    await inGame(auto, '.soundSwitch').click();
    await typeLetters(auto, 'bok');
    await auto.keyboard.press('Enter');
    await pastTheCue(auto);
    expect(await spoken(auto)).toEqual([]);
  });
});

describe('the prompt', () => {
  it('has a 🔊 when English, says it with an English voice, and switches the sound on to be heard', async () => {
    const page = await openGame(FLITE, { direction: 'EN→DE' });
    await expect.poll(() => inGame(page, '.speakPrompt').count()).toBe(1);
    expect(await inGame(page, '.soundSwitch').innerText()).toBe('🔇 Sound aus');
    await inGame(page, '.speakPrompt').click();
    expect(await spoken(page)).toEqual(['kal en-US: book']);
    expect(await inGame(page, '.soundSwitch').innerText()).toBe('🔊 Sound an');

    // a German prompt is never read by an English voice: no 🔊 beside it
    await inGame(page, '.choice', ).filter({ hasText: /^DE→EN$/ }).click();
    await expect.poll(() => inGame(page, '.prompt').innerText()).toBe('das Buch');
    expect(await inGame(page, '.speakPrompt').count()).toBe(0);

    const german = await openGame(WINDOWS_GERMAN);
    await expect.poll(() => inGame(german, '.speakPrompt').count()).toBe(1);
    await inGame(german, '.speakPrompt').click();
    expect(await spoken(german)).toEqual(['Hedda de-DE: das Buch']);
  });
});

describe('🎧 Hören', () => {
  it('the word is heard, not shown, typed to a win, filed and remembered as its own direction', async () => {
    const page = await openGame(FLITE, { name: 'Ole' });
    await inGame(page, '.soundSwitch').click();
    const listening = inGame(page, '.choice').filter({ hasText: /^🎧 Hören$/ });
    await expect.poll(() => listening.isEnabled()).toBe(true);
    await listening.click();
    await expect.poll(() => spoken(page)).toEqual(['kal en-US: book']);
    expect(await inGame(page, '.promptLabel').innerText()).toBe('Hör zu und schreib das englische Wort:');
    expect(await inGame(page, '.prompt').innerText()).toBe('🎧🔊 Noch einmal hören');
    expect(await inGame(page, '[role="status"]').innerText()).not.toContain('book');
    await screenshot(page, 'speech-listening');
    await inGame(page, '.hearAgain').click();
    expect(await spoken(page)).toEqual(['kal en-US: book']);

    await typeLetters(page, 'bok');
    await expect.poll(() => inGame(page, '.headline').innerText()).toBe('GESCHAFFT!');
    expect(await inGame(page, '.scoreLine').innerText()).toMatch(/^Score: 100 /);
    await page.keyboard.press('Enter');
    await inGame(page, '.rune-button').filter({ hasText: 'Spiel beenden' }).click();
    await expect.poll(() => page.locator('.stack-entry[data-route="highscore"] .row').first().innerText()).toContain('🎧 Hören');
    const stored = await page.evaluate(() => [localStorage.getItem('rw2_settings'), localStorage.getItem('rw2_listening'), localStorage.getItem('rw2_progress')]);
    expect(stored[0]).toBe('{"name":"Ole","direction":"DE→EN","category":"Alle","maxFails":6,"listening":true}');
    expect(stored[1]).toContain('"Schule","das Buch","book",2,');
    expect(stored[2]).toBeNull();
  });

  it('is shown disabled with its reason where no English voice speaks, or where "Aussprache" is off', async () => {
    for (const [voices, settings, reason] of [
      [WINDOWS_GERMAN.slice(0, 1), undefined, '🎧 Hören (keine englische Stimme)'],
      [FLITE, { pronunciation: 'off' }, '🎧 Hören (Aussprache ist aus)'],
    ] as const) {
      const page = await openGame([...voices], settings);
      await framesDrawn(page, 4);
      await page.clock.runFor(100); // the voices have arrived
      await framesDrawn(page);
      const listening = inGame(page, '.choiceUnavailable');
      expect(await listening.innerText()).toBe(reason);
      expect(await listening.isDisabled()).toBe(true);
    }
  });
});

describe('leaving the game', () => {
  it('stops what is said when the screen goes back or is covered by the highscores', async () => {
    const page = await openGame(FLITE, { direction: 'EN→DE' }, true);
    const back = page.locator('.stack-entry:visible').getByRole('button', { name: 'Go back' });
    await expect.poll(() => inGame(page, '.speakPrompt').count()).toBe(1);
    await inGame(page, '.speakPrompt').click();
    expect(await spoken(page)).toEqual(['kal en-US: book']);
    await inGame(page, '.rune-button').filter({ hasText: 'Spiel beenden' }).click();
    await expect.poll(() => said(page)).toEqual(['cancel']);
    await back.click();
    await expect.poll(() => page.locator('.stack-entry[data-route="highscore"]').count()).toBe(0);
    await inGame(page, '.speakPrompt').click();
    expect(await spoken(page)).toEqual(['kal en-US: book']);
    await back.click();
    await expect.poll(() => page.locator(GAME).count()).toBe(0);
    expect(await said(page)).toEqual(['cancel']);
  });
});
