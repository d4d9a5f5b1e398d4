import { RuneButton } from '../../components/RuneButton';
import type { StyleRecord } from '../../theme/theme';

const styles = {
  actions: { position: 'relative', marginTop: 16, display: 'flex', flexDirection: 'column', alignItems: 'center' },
} satisfies StyleRecord;

export interface GameActionsProps {
  onHint: () => void;
  onNewRound: () => void;
  onEnd: () => void;
}

/** Hint, new round and the end of the game, one above the other. */
export function GameActions({ onHint, onNewRound, onEnd }: GameActionsProps) {
  return (
    <div class="actions" style={styles.actions}>
      <RuneButton title="🪄 Zeig mir einen Buchstaben (−1 Leben)" onPress={onHint} />
      <RuneButton title="🔁 Neue Runde" onPress={onNewRound} />
      <RuneButton title="🏁 Spiel beenden (Highscore speichern)" onPress={onEnd} />
    </div>
  );
}
