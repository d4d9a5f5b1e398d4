import { WoodCard } from '../../components/WoodCard';
import { COLORS, type StyleRecord } from '../../theme/theme';
import { Flames } from './flames/Flames';

const styles = {
  promptLabel: { color: COLORS.gold, fontSize: 14, textAlign: 'center', marginBottom: 4 },
  // where the focus rests after a result card: read, not pressed, so no outline
  focusRest: { outline: 'none' },
  prompt: { color: COLORS.light, fontSize: 24, fontWeight: 900, textAlign: 'center', overflowWrap: 'break-word' },
} satisfies StyleRecord;

/** "Übersetze:", the text to translate and the flames under it. */
export function PromptCard({ prompt }: { prompt: string }) {
  return (
    <WoodCard name="card promptCard">
      <div class="focusRest" tabIndex={-1} style={styles.focusRest}>
        <div class="promptLabel" style={styles.promptLabel}>
          Übersetze:
        </div>
        <div class="prompt" style={styles.prompt}>
          {prompt}
        </div>
      </div>
      <Flames />
    </WoodCard>
  );
}
