// The look of the settings screen's text fields, and their Enter key.
import type { JSX } from 'preact';
import { COLORS, FONTS } from '../../theme/theme';

export const TEXT_FIELD_STYLE = {
  display: 'block',
  width: '100%',
  boxSizing: 'border-box',
  margin: 0,
  padding: 10,
  backgroundColor: 'transparent',
  color: COLORS.light,
  fontFamily: FONTS.system,
  fontSize: 14,
  borderStyle: 'solid',
  borderWidth: 1,
  borderColor: COLORS.gold,
  borderRadius: 10,
} satisfies JSX.CSSProperties;

// the placeholder colour cannot be set inline
export const PLACEHOLDER_CSS = `.settings .input::placeholder { color: ${COLORS.gold}; opacity: 1; }`;

/** Enter only leaves a single-line field; saving is a button's job. */
export function leaveFieldOnEnter(e: KeyboardEvent): void {
  if (e.key !== 'Enter') return;
  e.preventDefault();
  (e.currentTarget as HTMLInputElement).blur();
}
