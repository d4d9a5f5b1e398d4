// The spoken word in the real window: the program plays into a private sound server whose
// monitor is recorded. At the result card the English word is heard (the recording's energy far
// above silence), nothing is heard with the sound switched off, and "🎧 Hören" is played to a
// win. Every draw takes the first entry of its pool: "das Buch" – "book" for "Alle".
import { afterAll, describe, expect, it } from 'vitest';
import { waitFor } from '../support/processes';
import { ORIGIN } from './desktop';
import { desktopSuite } from './desktopSuite';
import { startSoundServer, rms, SAMPLE_RATE, type SoundServer } from './pulseAudio';
import { press, steerDrawsToFirst, textOf, texts, waitForRoute, waitForText } from './screens';
import type { WebDriverSession } from './webdriver';

let sound: SoundServer | undefined;
const suite = desktopSuite({
  environment: (home) => {
    sound = startSoundServer(home.env.XDG_RUNTIME_DIR!, home.env);
    return sound.env;
  },
});
afterAll(async () => {
  await sound?.stop();
});

/** Notes every text the page hands to the speech interface, and whether it is speaking now. */
const WATCH_SPEECH = `
  window.rw2Said = [];
  const speak = speechSynthesis.speak.bind(speechSynthesis);
  speechSynthesis.speak = (utterance) => {
    window.rw2Said.push(utterance.text + ' ' + utterance.lang);
    speak(utterance);
  };`;

const said = (session: WebDriverSession) => session.execute<string[]>('return window.rw2Said.slice();');
const speaking = (session: WebDriverSession) => session.execute<boolean>('return speechSynthesis.speaking || speechSynthesis.pending;');

/** Waits until the page has handed `count` texts to the speech interface, and they have been said. */
async function waitUntilSaid(session: WebDriverSession, count: number): Promise<void> {
  await waitFor(`${count} texts said`, async () => ((await said(session)).length >= count ? true : undefined), 20_000);
  await waitFor('the speech to end', async () => ((await speaking(session)) ? undefined : true), 20_000);
}

/** Seconds of recorded sound, and its energy. */
const measured = (samples: Int16Array) => ({ seconds: samples.length / SAMPLE_RATE, rms: Math.round(rms(samples)) });

describe('the spoken word in the real window', () => {
  it('is heard at the result card with the sound on, and nothing is heard with it off', async () => {
    await sound!.ready();
    suite.game = await suite.desktop.launch();
    const { session } = suite.game;
    await waitForRoute(session, 'index');
    await steerDrawsToFirst(session);
    await session.execute(WATCH_SPEECH);
    await press(session, '▶ Spielen');
    await waitForRoute(session, 'game');
    await waitForText(session, '.prompt', (t) => t === 'das Buch', 'the first prompt');
    // the voices of the web view's engine are there: "🎧 Hören" can be chosen
    await waitFor('an English voice', async () => ((await texts(session, '.choiceUnavailable')).length === 0 ? true : undefined));

    // sound off: a round won and its card shown, through the time the word would be said
    let recording = sound!.record();
    await session.pressKeys('b', 'o', 'k');
    await waitForText(session, '.overlay .headline', (t) => t === 'GESCHAFFT!');
    const quietSince = Date.now();
    await waitFor('the time a word would take', () => (Date.now() - quietSince > 6_000 ? true : undefined));
    const silent = measured(await recording.stop());
    expect(await said(session)).toEqual([]);
    await session.pressKeys('\uE007'); // Enter: the next round

    // sound on: the won round's cue, then the word, said by itself
    await press(session, '🔇 Sound aus');
    recording = sound!.record();
    await session.pressKeys('b', 'o', 'k');
    await waitForText(session, '.overlay .headline', (t) => t === 'GESCHAFFT!');
    await waitUntilSaid(session, 1);
    const atCard = measured(await recording.stop());
    expect(await said(session)).toEqual(['book en-US']);

    // the card's 🔊 alone, after every cue has ended
    recording = sound!.record();
    await press(session, 'Englisches Wort anhören');
    await waitUntilSaid(session, 2);
    const onPress = measured(await recording.stop());

    console.log(`silence ${JSON.stringify(silent)}, result card ${JSON.stringify(atCard)}, 🔊 ${JSON.stringify(onPress)}`);
    // the recording reached past the moment the word would have been said, and its end
    expect(silent.seconds).toBeGreaterThan(3.5);
    expect(silent.rms).toBeLessThan(10);
    expect(atCard.rms).toBeGreaterThan(300);
    expect(onPress.rms).toBeGreaterThan(300);
  }, 120_000);

  it('"🎧 Hören": the word is heard and not shown, and typed to a win', async () => {
    const { session } = suite.game;
    await session.pressKeys('\uE007');
    const recording = sound!.record();
    await press(session, '🎧 Hören');
    await waitForText(session, '.promptLabel', (t) => t === 'Hör zu und schreib das englische Wort:');
    await waitUntilSaid(session, 3);
    const heard = measured(await recording.stop());
    expect((await said(session)).at(-1)).toBe('book en-US');
    expect(await textOf(session, '.prompt')).toBe('🎧🔊 Noch einmal hören');
    expect(heard.rms).toBeGreaterThan(300);

    await session.pressKeys('b', 'o', 'k');
    await waitForText(session, '.overlay .headline', (t) => t === 'GESCHAFFT!');
    expect(await textOf(session, '.scoreLine')).toMatch(/^Score: 300 /);
    // the round is filed after the card shows
    const listening = await waitFor(
      'the round filed under listening',
      async () => (await session.execute<string | null>("return localStorage.getItem('rw2_listening');")) ?? undefined,
      20_000,
    );
    expect(listening).toContain('"book",2,');
    console.log(`listening ${JSON.stringify(heard)}`);
  }, 120_000);

  it('falls silent when the game screen is left mid-word, and the window answers every time', async () => {
    const { session } = suite.game;
    await session.pressKeys('\uE007'); // past the result card
    for (let visit = 1; visit <= 5; visit++) {
      if (visit > 1) {
        await press(session, '▶ Spielen');
        await waitForRoute(session, 'game');
      }
      // the sound is off on every new game screen; asking to hear switches it on
      await press(session, '🔊 Noch einmal hören');
      await waitFor('the word to be said', async () => ((await speaking(session)) ? true : undefined));
      await press(session, 'Go back');
      await waitForRoute(session, 'index');
      await waitFor('the speech to stop', async () => ((await speaking(session)) ? undefined : true), 5_000);
    }
  }, 180_000);

  // Stopping the engine while it says nothing once made the page hang at its next unload (the
  // program loads the start page anew after a failed web process, for example).
  it('unloads the page after a game screen, idle or with a word cut off', async () => {
    const { session } = suite.game;
    for (const cutOff of [false, true]) {
      await press(session, '▶ Spielen');
      await waitForRoute(session, 'game');
      if (cutOff) {
        await press(session, '🔊 Noch einmal hören');
        await waitFor('the word to be said', async () => ((await speaking(session)) ? true : undefined));
        await press(session, '🔁 Neue Runde');
      }
      await session.navigate(`${ORIGIN}/`);
      await waitForRoute(session, 'index');
    }
    expect(await suite.game.quit()).toBe(0);
  }, 120_000);
});
