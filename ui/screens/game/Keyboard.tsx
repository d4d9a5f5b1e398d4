import { KEYBOARD_ROWS, type RoundState } from '../../../rules';
import { Touchable } from '../../components/Touchable';
import { WoodCard } from '../../components/WoodCard';
import { COLORS, type StyleRecord } from '../../theme/theme';

const styles = {
  keyboardTitle: { color: COLORS.light, fontWeight: 800, textAlign: 'center', marginBottom: 8 },
  keyRow: { display: 'flex', flexDirection: 'row', flexWrap: 'nowrap', justifyContent: 'center', marginBottom: 6 },
  key: {
    minWidth: 36,
    padding: 10,
    margin: '0 3px',
    boxSizing: 'border-box',
    textAlign: 'center',
    borderRadius: 8,
    borderStyle: 'solid',
    borderWidth: 1,
    borderColor: COLORS.gold,
  },
  keyLabel: { color: COLORS.light, fontWeight: 700 },
} satisfies StyleRecord;

export interface KeyboardProps {
  round: RoundState;
  onLetter: (letter: string) => void;
}

/** The on-screen QWERTZ keys: used keys dark and disabled, all dimmed once the round is over. */
export function Keyboard({ round, onLetter }: KeyboardProps) {
  const over = round.outcome !== null;
  return (
    <WoodCard name="card keyboardCard">
      <div class="keyboardTitle" style={styles.keyboardTitle}>
        Tastatur (QWERTZ)
      </div>
      {KEYBOARD_ROWS.map((row) => (
        <div key={row} class="keyRow" style={styles.keyRow}>
          {[...row].map((letter) => {
            const used = round.guessed.includes(letter);
            return (
              <Touchable
                key={letter}
                name={used ? 'key keyUsed' : 'key'}
                label={letter}
                disabled={used || over}
                restingOpacity={over ? 0.6 : 1}
                style={{ ...styles.key, backgroundColor: used ? COLORS.usedKey : COLORS.wood }}
                onPress={() => onLetter(letter)}
              >
                <span class="keyLabel" style={styles.keyLabel}>
                  {letter}
                </span>
              </Touchable>
            );
          })}
        </div>
      ))}
    </WoodCard>
  );
}
