// What the screen reader hears after each change of the round.
import { failLimit, LISTENING, maskedWord, type GameState } from '../../../rules';

/** The masked answer spelled for speech: a hidden letter is "Lücke", a space a pause. */
function spoken(masked: string): string {
  return masked
    .split('   ')
    .map((word) => word.split(' ').map((ch) => (ch === '_' ? 'Lücke' : ch)).join(' '))
    .join(', ');
}

export function announcement(state: GameState): string {
  const { round } = state;
  if (round.outcome === 'win') return `Geschafft! Das gesuchte Wort war: ${round.upperAnswer}`;
  if (round.outcome === 'lose') return `Verloren. Das gesuchte Wort war: ${round.upperAnswer}`;
  if (round.upperAnswer === '') return '';
  const progress = `Wort: ${spoken(maskedWord(round))}. Fehler: ${round.fails} von ${failLimit(state.settings)}.`;
  if (round.guessed.length > 0) return progress;
  // a fresh round first says what is to be translated; listening, never the word itself
  const task = state.settings.direction === LISTENING ? 'Hör zu und schreib das englische Wort.' : `Übersetze: ${round.prompt}.`;
  return `${task} ${progress}`;
}
