// The "Aussprache" setting: whether the game speaks the English word by itself at the end of
// a round, only when asked with "🔊", or never. Stored as a settings member that is absent
// while the setting stays at its default, so the record of a player who never changes it
// keeps its specified form.
import type { GameSettings } from './types';

export type Pronunciation = 'auto' | 'onPress' | 'off';

export const PRONUNCIATION_MEMBER = 'pronunciation';
export const DEFAULT_PRONUNCIATION: Pronunciation = 'auto';

/** The choices in the order offered, with what the settings screen calls them. */
export const PRONUNCIATION_CHOICES: readonly { value: Pronunciation; label: string }[] = Object.freeze([
  { value: 'auto', label: 'an' },
  { value: 'onPress', label: 'nur mit 🔊' },
  { value: 'off', label: 'aus' },
]);

const isPronunciation = (value: unknown): value is Pronunciation => PRONUNCIATION_CHOICES.some((choice) => choice.value === value);

/** The setting the stored settings hold; an absent or unknown value is the default. */
export function pronunciationOf(settings: Readonly<Record<string, unknown>>): Pronunciation {
  const value = settings[PRONUNCIATION_MEMBER];
  return isPronunciation(value) ? value : DEFAULT_PRONUNCIATION;
}

/** Whether the game speaks at all, and whether it speaks without being asked. */
export const speaks = (settings: GameSettings) => pronunciationOf(settings) !== 'off';
export const speaksByItself = (settings: GameSettings) => pronunciationOf(settings) === 'auto';
