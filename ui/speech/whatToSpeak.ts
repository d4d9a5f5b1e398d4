// What the game screen speaks: the English side of the round's pair at its end and in the
// listening direction, and the prompt on request in its own language.
import { LISTENING, speaks, type GameSettings, type RoundState } from '../../rules';
import type { SpokenLanguage } from './voices';

export interface Speech {
  text: string;
  language: SpokenLanguage;
}

/** The round's English side: the answer when English is guessed, else the prompt. */
export function englishSide(round: RoundState, direction: string): Speech | null {
  const englishAsked = direction === 'DE→EN' || direction === LISTENING;
  const text = round.origin?.en ?? (englishAsked ? round.answer : round.prompt);
  return round.upperAnswer === '' || text.trim() === '' ? null : { text: text.trim(), language: 'en' };
}

/** The prompt as it stands, in its language; listening speaks the English word it hides. */
export function promptSpeech(round: RoundState, direction: string): Speech | null {
  if (direction === LISTENING) return englishSide(round, direction);
  const text = round.prompt.trim();
  if (round.upperAnswer === '' || text === '') return null;
  return { text, language: direction === 'DE→EN' ? 'de' : 'en' };
}

/** Why the listening direction cannot be played, in a few words for its choice; null when it can. */
export function listeningProblem(settings: GameSettings, englishVoice: boolean): string | null {
  if (!speaks(settings)) return 'Aussprache ist aus';
  if (!englishVoice) return 'keine englische Stimme';
  return null;
}
