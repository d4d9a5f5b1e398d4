import { WoodCard } from '../../components/WoodCard';
import { Touchable } from '../../components/Touchable';
import { COLORS, type StyleRecord } from '../../theme/theme';
import { Flames } from './flames/Flames';

const styles = {
  promptLabel: { color: COLORS.gold, fontSize: 14, textAlign: 'center', marginBottom: 4 },
  // where the focus rests after a result card: read, not pressed, so no outline
  focusRest: { outline: 'none' },
  prompt: { color: COLORS.light, fontSize: 24, fontWeight: 900, textAlign: 'center', overflowWrap: 'break-word', minWidth: 0 },
  // the prompt with its 🔊 beside it in one line, so the card keeps its height
  promptLine: { display: 'flex', flexDirection: 'row', justifyContent: 'center', alignItems: 'center' },
  speakButton: { marginLeft: 8, fontSize: 20, flex: 'none' },
  hearAgain: { marginLeft: '0.5em', fontSize: '0.6em', fontWeight: 800, color: COLORS.gold, verticalAlign: 'middle' },
  listeningProblem: { marginLeft: '0.5em', fontSize: '0.55em', fontWeight: 600, color: COLORS.gold },
} satisfies StyleRecord;

export interface PromptCardProps {
  prompt: string;
  /** the word is heard, not shown */
  listening?: boolean;
  /** says the prompt (while listening: the word again); absent where it cannot be spoken */
  onSpeak?: (() => void) | null;
  /** while listening: why nothing can be heard, or null */
  listeningProblem?: string | null;
}

/**
 * The prompt with a place to break after each "," and "/", which the word lists write without a
 * space ("ungewöhnlich,außergewöhnlich"): a long prompt wraps there instead of inside a word.
 * The text itself stays as it is, for reading and for screen readers.
 */
function breakableAfterSeparators(prompt: string) {
  return prompt.split(/(?<=[,/])/).flatMap((part, i) => (i === 0 ? [part] : [<wbr key={i} />, part]));
}

/** "Übersetze:", the text to translate (or, listening, "🎧" and a way to hear it again) and the flames. */
export function PromptCard({ prompt, listening = false, onSpeak, listeningProblem = null }: PromptCardProps) {
  return (
    <WoodCard name="card promptCard">
      <div class="focusRest" tabIndex={-1} style={styles.focusRest}>
        <div class="promptLabel" style={styles.promptLabel}>
          {listening ? 'Hör zu und schreib das englische Wort:' : 'Übersetze:'}
        </div>
        {listening ? (
          <div class="prompt listening" style={styles.prompt}>
            <span aria-hidden="true">🎧</span>
            {listeningProblem ? (
              <span class="listeningProblem" style={styles.listeningProblem}>
                Nichts zu hören: {listeningProblem}
              </span>
            ) : (
              <Touchable name="hearAgain" inline style={styles.hearAgain} onPress={() => onSpeak?.()}>
                🔊 Noch einmal hören
              </Touchable>
            )}
          </div>
        ) : (
          <div class="promptLine" style={styles.promptLine}>
            <div class="prompt" style={styles.prompt}>
              {breakableAfterSeparators(prompt)}
            </div>
            {onSpeak && (
              <Touchable name="speakPrompt" style={styles.speakButton} label="Vorlesen" onPress={onSpeak}>
                🔊
              </Touchable>
            )}
          </div>
        )}
      </div>
      <Flames />
    </WoodCard>
  );
}
