import { afterEach, describe, expect, it, vi } from 'vitest';
import type { RoundState } from '../../rules';
import { createSpeaker, type SpeechBackend } from './speaker';
import { voiceFor, type VoiceLike } from './voices';
import { englishSide, promptSpeech } from './whatToSpeak';

const voice = (name: string, lang: string, extra: Partial<VoiceLike> = {}): VoiceLike => ({ name, lang, ...extra });
// as the Linux web view lists them: four flite voices, all American English
const FLITE = [voice('kal', 'en-US'), voice('slt', 'en-US'), voice('rms', 'en-US'), voice('awb', 'en-US')];
const WINDOWS_DE = [voice('Hedda', 'de-DE', { default: true }), voice('Zira', 'en-US'), voice('Hazel', 'en-GB')];

describe('voice choice', () => {
  it.each([
    ['English on the Linux web view: the first American voice', 'en', FLITE, 'kal'],
    ['English: a British voice before the default American one', 'en', WINDOWS_DE, 'Hazel'],
    ['English: tags written with an underscore or in lower case', 'en', [voice('a', 'fr-FR'), voice('b', 'en_gb')], 'b'],
    ['English: a bare language tag counts', 'en', [voice('c', 'EN')], 'c'],
    ['English: the default voice among equals, a local one before a remote one', 'en', [voice('net', 'en-US', { localService: false }), voice('local', 'en-US'), voice('def', 'en-AU', { default: true })], 'def'],
    ['German only with a German voice', 'de', WINDOWS_DE, 'Hedda'],
    ['no German where only English voices exist', 'de', FLITE, null],
    ['no voice at all', 'en', [], null],
    ['not "eng" or "end": a language is a whole subtag', 'en', [voice('x', 'eng'), voice('y', 'end-XX')], null],
  ] as const)('%s', (_, language, voices, expected) => {
    expect(voiceFor(language, voices)?.name ?? null).toBe(expected);
  });
});

const round = (prompt: string, answer: string, origin?: { de: string; en: string }): RoundState => ({
  prompt,
  answer,
  upperAnswer: answer.toUpperCase(),
  revealed: [],
  guessed: [],
  fails: 0,
  outcome: null,
  origin: origin && { source: 'Tiere', ...origin },
});

describe('what is spoken', () => {
  const pair = { de: 'der Schmetterling', en: 'butterfly' };
  it.each([
    ['DE→EN', round('der Schmetterling', 'butterfly', pair), { text: 'butterfly', language: 'en' }, { text: 'der Schmetterling', language: 'de' }],
    ['EN→DE', round('butterfly', 'der Schmetterling', pair), { text: 'butterfly', language: 'en' }, { text: 'butterfly', language: 'en' }],
    ['🎧 Hören', round('butterfly', 'butterfly', pair), { text: 'butterfly', language: 'en' }, { text: 'butterfly', language: 'en' }],
    // a round without its pair still knows its English side from the direction
    ['EN→DE', round('to run out ', 'hinausrennen '), { text: 'to run out', language: 'en' }, { text: 'to run out', language: 'en' }],
    ['DE→EN', round('hinausrennen ', 'to run out '), { text: 'to run out', language: 'en' }, { text: 'hinausrennen', language: 'de' }],
  ] as const)('%s: the English side at the end, the prompt in its language', (direction, played, english, prompt) => {
    expect(englishSide(played, direction)).toEqual(english);
    expect(promptSpeech(played, direction)).toEqual(prompt);
  });

  it('says nothing before a round is there or for an empty pool', () => {
    expect(englishSide(round('', ''), 'DE→EN')).toBeNull();
    expect(promptSpeech(round('', ''), 'EN→DE')).toBeNull();
  });
});

function fakeBackend(voices: VoiceLike[]) {
  const said: string[] = [];
  const listeners = new Set<() => void>();
  let cancels = 0;
  const backend: SpeechBackend = {
    voices: () => voices,
    speak: (text, chosen) => said.push(`${chosen.name}: ${text}`),
    cancel: () => {
      cancels += 1;
    },
    watchVoices: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
  return { backend, said, listeners, cancels: () => cancels };
}

describe('speaker', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it('speaks each language only with its own voice, and says whether it could', () => {
    const { backend, said } = fakeBackend(FLITE);
    const speaker = createSpeaker(backend);
    expect(speaker.canSpeak('en')).toBe(true);
    expect(speaker.canSpeak('de')).toBe(false);
    expect(speaker.say({ text: 'der Hund', language: 'de' })).toBe(false);
    expect(speaker.say({ text: 'dog', language: 'en' })).toBe(true);
    expect(said).toEqual(['kal: dog']);
  });

  it('waits when asked, replaces what waits, and a cancel stops both the waiting and the speaking', () => {
    vi.useFakeTimers();
    const { backend, said, cancels } = fakeBackend(FLITE);
    const speaker = createSpeaker(backend);
    speaker.say({ text: 'cat', language: 'en' }, 1800);
    speaker.say({ text: 'dog', language: 'en' }, 1800);
    vi.advanceTimersByTime(1799);
    expect(said).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(said).toEqual(['kal: dog']);
    speaker.say({ text: 'bird', language: 'en' }, 1800);
    const before = cancels();
    speaker.cancel();
    expect(cancels()).toBe(before + 1);
    vi.advanceTimersByTime(5000);
    expect(said).toEqual(['kal: dog']);
  });

  it('follows the voices as they arrive, and stays silent without a speech interface or when it refuses', () => {
    const voices: VoiceLike[] = [];
    const { backend, listeners } = fakeBackend(voices);
    const speaker = createSpeaker(backend);
    const heard = vi.fn();
    const stop = speaker.watchVoices(heard);
    expect(speaker.canSpeak('en')).toBe(false);
    voices.push(...WINDOWS_DE);
    for (const listener of listeners) listener();
    expect(heard).toHaveBeenCalledOnce();
    expect(speaker.canSpeak('de')).toBe(true);
    stop();
    expect(listeners.size).toBe(0);

    const none = createSpeaker(null);
    expect(none.canSpeak('en')).toBe(false);
    expect(none.say({ text: 'dog', language: 'en' })).toBe(false);
    expect(() => none.cancel()).not.toThrow();

    const refusing = createSpeaker({ ...backend, speak: () => { throw new Error('engine'); } });
    expect(() => refusing.say({ text: 'dog', language: 'en' })).not.toThrow();
  });
});
