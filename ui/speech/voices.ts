// Which of the web view's voices speaks a text. English is spoken with an English voice
// (British first), German only with a German one: a text is never read in a voice of another
// language, so where no German voice exists German is not spoken at all.

/** What the choice needs of a voice of the speech interface. */
export interface VoiceLike {
  readonly name: string;
  /** a language tag such as "en-GB"; some engines write "en_GB" */
  readonly lang: string;
  readonly default?: boolean;
  readonly localService?: boolean;
}

export type SpokenLanguage = 'en' | 'de';

/** The region preferred within a language, where a voice of it exists. */
const PREFERRED_REGION: Record<SpokenLanguage, string> = { en: 'GB', de: 'DE' };

const tagOf = (voice: VoiceLike) => voice.lang.trim().replace('_', '-').toLowerCase();

/**
 * The voice for a text in `language`, or null when no voice speaks it. Of several: the
 * preferred region, then the engine's default voice, then one that runs on the machine (it
 * needs no network), then the first listed.
 */
export function voiceFor<V extends VoiceLike>(language: SpokenLanguage, voices: readonly V[]): V | null {
  const ofLanguage = voices.filter((voice) => {
    const tag = tagOf(voice);
    return tag === language || tag.startsWith(`${language}-`);
  });
  const rank = (voice: V) => {
    const region = tagOf(voice) === `${language}-${PREFERRED_REGION[language].toLowerCase()}` ? 4 : 0;
    return region + (voice.default ? 2 : 0) + (voice.localService === false ? 0 : 1);
  };
  let best: V | null = null;
  for (const voice of ofLanguage) if (best === null || rank(voice) > rank(best)) best = voice;
  return best;
}
