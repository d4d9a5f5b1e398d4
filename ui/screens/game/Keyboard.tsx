import { KEYBOARD_ROWS, type RoundState } from '../../../rules';
import { useFrameLater } from '../../components/useFrameLater';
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
  /** the round's verdict is shown: every key is switched off and dimmed */
  over: boolean;
  onLetter: (letter: string) => void;
  /** side of a key where a large window lets the keys grow; their own size without it */
  keySize?: number | null;
}

/** A key of this side: square, its letter in the middle and a little over a third as high. */
function grownKey(side: number) {
  return {
    key: { minWidth: side, height: side, padding: '0 6px', display: 'flex', alignItems: 'center', justifyContent: 'center' },
    label: { fontSize: Math.round(side * 0.36) },
    row: { marginBottom: Math.round(side / 6) },
  } as const;
}

/** The on-screen QWERTZ keys: used keys dark and disabled, all dimmed once the round is over. */
export function Keyboard({ round, over, onLetter, keySize = null }: KeyboardProps) {
  // a key darkens in the frame after the one showing what its letter did: drawn with it, the
  // key made the web view repaint everything between the keys and the figure
  const usedShown = useFrameLater(round.guessed.length);
  const grown = keySize === null ? null : grownKey(keySize);
  return (
    <WoodCard name="card keyboardCard">
      <div class="keyboardTitle" style={styles.keyboardTitle}>
        Tastatur (QWERTZ)
      </div>
      {KEYBOARD_ROWS.map((row) => (
        <div key={row} class="keyRow" style={{ ...styles.keyRow, ...grown?.row }}>
          {[...row].map((letter) => {
            const at = round.guessed.indexOf(letter);
            const used = at >= 0 && at < usedShown;
            return (
              <Touchable
                key={letter}
                name={used ? 'key keyUsed' : 'key'}
                label={letter}
                disabled={used || over}
                restingOpacity={over ? 0.6 : 1}
                style={{ ...styles.key, ...grown?.key, backgroundColor: used ? COLORS.usedKey : COLORS.wood }}
                onPress={() => onLetter(letter)}
              >
                <span class="keyLabel" style={{ ...styles.keyLabel, ...grown?.label }}>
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
