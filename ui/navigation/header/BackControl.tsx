import { PICTURES } from '../../theme/pictures';
import { COLORS } from '../../theme/theme';
import { QUAD_EASE_IN_OUT, Touchable, type PressFeedback } from '../../components/Touchable';

// drops to 0.3 at once when pressed and eases back to full over 200 ms
const BACK_FEEDBACK: PressFeedback = {
  pressedOpacity: 0.3,
  holdMs: 0,
  dimMs: 0,
  restoreMs: 200,
  easing: QUAD_EASE_IN_OUT,
};

const control = {
  position: 'absolute',
  left: 11,
  top: 0,
  bottom: 0,
  margin: 'auto 0',
  height: 30,
  // rounds the keyboard focus ring
  borderRadius: 15,
  display: 'flex',
  alignItems: 'center',
} as const;

// the grey arrow picture serves as a mask, so the bar's tint colours it
const arrow = {
  display: 'block',
  width: 24,
  height: 24,
  margin: 3,
  backgroundColor: COLORS.light,
  WebkitMaskImage: `url("${PICTURES['back-icon']}")`,
  maskImage: `url("${PICTURES['back-icon']}")`,
  WebkitMaskSize: '24px 24px',
  maskSize: '24px 24px',
  WebkitMaskRepeat: 'no-repeat',
  maskRepeat: 'no-repeat',
} as const;

export function BackControl({ onBack }: { onBack: () => void }) {
  // the step back shows with the next drawn frame, after the press feedback has started
  const press = () => window.requestAnimationFrame(() => onBack());
  return (
    <Touchable name="header-back" label="Go back" lang="en" feedback={BACK_FEEDBACK} onPress={press} style={control}>
      <span class="header-back-icon" aria-hidden="true" style={arrow} />
    </Touchable>
  );
}
