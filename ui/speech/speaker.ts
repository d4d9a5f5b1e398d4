// Speaks a text through the web view's own speech interface, in a voice of its language.
// One speaker serves the page; a screen that goes cancels what it asked to be said.
import type { Speech } from './whatToSpeak';
import { voiceFor, type SpokenLanguage, type VoiceLike } from './voices';

/** What the speaker needs of the speech interface. */
export interface SpeechBackend {
  voices(): readonly VoiceLike[];
  speak(text: string, voice: VoiceLike): void;
  cancel(): void;
  /** calls `listener` whenever the list of voices changes; returns the unsubscription */
  watchVoices(listener: () => void): () => void;
}

export interface Speaker {
  /** whether some voice speaks the language */
  canSpeak(language: SpokenLanguage): boolean;
  /**
   * Says the text in a voice of its language, after `delayMs` when given, in place of anything
   * said or waiting; false, and nothing said, where no voice speaks the language.
   */
  say(speech: Speech, delayMs?: number): boolean;
  /** stops what is said and what waits to be said */
  cancel(): void;
  /** calls `listener` when the voices change (they often arrive after the page has started) */
  watchVoices(listener: () => void): () => void;
}

/** Slower than the engines' usual pace: the listeners are learning the word. */
export const SPEECH_RATE = 0.9;

export function createSpeaker(backend: SpeechBackend | null): Speaker {
  let waiting: ReturnType<typeof setTimeout> | undefined;
  const voice = (language: SpokenLanguage) => (backend ? voiceFor(language, backend.voices()) : null);
  const stop = () => {
    if (waiting !== undefined) clearTimeout(waiting);
    waiting = undefined;
    try {
      backend?.cancel();
    } catch {
      // nothing was being said
    }
  };
  const speakNow = (text: string, language: SpokenLanguage) => {
    // the voice is chosen again: the list may have changed while the text waited
    const chosen = voice(language);
    if (!backend || !chosen) return;
    try {
      backend.speak(text, chosen);
    } catch {
      // an engine that refuses stays silent; the game goes on
    }
  };
  return {
    canSpeak: (language) => voice(language) !== null,
    say({ text, language }, delayMs = 0) {
      stop();
      if (voice(language) === null) return false;
      if (delayMs > 0) {
        waiting = setTimeout(() => {
          waiting = undefined;
          speakNow(text, language);
        }, delayMs);
      } else speakNow(text, language);
      return true;
    },
    cancel: stop,
    watchVoices: (listener) => backend?.watchVoices(listener) ?? (() => undefined),
  };
}

/** The web view's speech interface, or null where it has none. */
export function browserSpeechBackend(): SpeechBackend | null {
  const synthesis = typeof window !== 'undefined' ? window.speechSynthesis : undefined;
  if (!synthesis || typeof SpeechSynthesisUtterance === 'undefined') return null;
  // held until it ends: an utterance collected while it speaks can be cut off
  let speaking: SpeechSynthesisUtterance | null = null;
  return {
    voices: () => synthesis.getVoices(),
    speak(text, voice) {
      const utterance = new SpeechSynthesisUtterance(text);
      utterance.voice = voice as SpeechSynthesisVoice;
      utterance.lang = voice.lang;
      utterance.rate = SPEECH_RATE;
      utterance.onend = utterance.onerror = () => {
        if (speaking === utterance) speaking = null;
      };
      speaking = utterance;
      synthesis.speak(utterance);
    },
    cancel() {
      // an idle engine is left alone: the desktop web view's engine, stopped with nothing to
      // stop, can hang the page when it is unloaded later
      if (speaking === null && !synthesis.speaking && !synthesis.pending) return;
      speaking = null;
      synthesis.cancel();
    },
    watchVoices(listener) {
      synthesis.addEventListener('voiceschanged', listener);
      return () => synthesis.removeEventListener('voiceschanged', listener);
    },
  };
}

let pageSpeaker: Speaker | undefined;

/** The page's one speaker over the web view's speech interface. */
export function sharedSpeaker(): Speaker {
  pageSpeaker ??= createSpeaker(browserSpeechBackend());
  return pageSpeaker;
}
