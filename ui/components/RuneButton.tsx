import { COLORS, FONTS } from '../theme/theme';
import { Touchable } from './Touchable';

export interface RuneButtonProps {
  title: string;
  onPress: () => void;
  disabled?: boolean;
  /** ids of the elements whose text describes the button to assistive technology */
  describedBy?: string;
}

const box = {
  backgroundColor: COLORS.wood,
  borderStyle: 'solid',
  borderWidth: 2,
  borderColor: COLORS.gold,
  borderRadius: 12,
  padding: '12px 18px',
  margin: '6px 0',
  textAlign: 'center',
  boxSizing: 'border-box',
  // a long label makes the button taller, never squeezed by its column
  flexShrink: 0,
} as const;

const label = {
  color: COLORS.light,
  fontSize: 18,
  fontWeight: 700,
  letterSpacing: 1,
  fontFamily: FONTS.runeButton,
  // a single word wider than a very narrow button breaks rather than spilling out
  overflowWrap: 'break-word',
} as const;

/** The themed push button. */
export function RuneButton({ title, onPress, disabled = false, describedBy }: RuneButtonProps) {
  return (
    <Touchable name="rune-button" describedBy={describedBy} onPress={onPress} disabled={disabled} restingOpacity={disabled ? 0.6 : 1} style={box}>
      <span class="rune-button-label" style={label}>
        {title}
      </span>
    </Touchable>
  );
}
