import { Touchable } from '../../components/Touchable';
import { COLORS, type StyleRecord } from '../../theme/theme';

const styles = {
  choice: { marginLeft: 12, color: COLORS.light, fontWeight: 600 },
  choiceActive: { marginLeft: 12, color: COLORS.gold, fontWeight: 900 },
  choiceUnavailable: { marginLeft: 12, color: COLORS.light, fontWeight: 600, opacity: 0.55 },
  reason: { fontSize: '0.85em', fontWeight: 400 },
} satisfies StyleRecord;

export interface ChoiceProps<T> {
  value: T;
  current: T;
  onChoose: (value: T) => void;
  /** shown instead of the value */
  label?: string;
  /** why the choice cannot be taken now; shown beside it, which is then disabled */
  unavailable?: string | null;
}

/** One choice of a selector: pressed while it is the current one. */
export function Choice<T extends string | number>({ value, current, onChoose, label, unavailable }: ChoiceProps<T>) {
  const active = value === current;
  if (unavailable) {
    return (
      <Touchable name="choice choiceUnavailable" style={styles.choiceUnavailable} disabled pressedState={active}>
        {label ?? String(value)}{' '}
        <span class="reason" style={styles.reason}>
          ({unavailable})
        </span>
      </Touchable>
    );
  }
  return (
    <Touchable
      name={active ? 'choice choiceActive' : 'choice'}
      style={active ? styles.choiceActive : styles.choice}
      pressedState={active}
      onPress={() => onChoose(value)}
    >
      {label ?? String(value)}
    </Touchable>
  );
}
