// The settings screen's text fields: their look, and a single-line field whose Enter only leaves it.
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

/** Enter only leaves a single-line field; saving is a button's job. */
function leaveFieldOnEnter(e: KeyboardEvent): void {
  if (e.key !== 'Enter') return;
  e.preventDefault();
  (e.currentTarget as HTMLInputElement).blur();
}

export interface TextFieldProps {
  id: string;
  /** style entry name, rendered as the class; "input" unless given */
  name?: string;
  value: string;
  placeholder: string;
  /** the id of a text that tells what is wrong with the value */
  describedBy?: string;
  onChange: (value: string) => void;
}

/** A single-line text field; every keystroke reports the text. */
export function TextField({ id, name = 'input', value, placeholder, describedBy, onChange }: TextFieldProps) {
  return (
    <input
      id={id}
      class={name}
      type="text"
      value={value}
      placeholder={placeholder}
      aria-describedby={describedBy}
      aria-invalid={describedBy ? true : undefined}
      autocomplete="off"
      spellcheck={false}
      style={TEXT_FIELD_STYLE}
      onInput={(e) => onChange(e.currentTarget.value)}
      onKeyDown={leaveFieldOnEnter}
    />
  );
}
