import type { ComponentChildren, Ref } from 'preact';
import { useId } from 'preact/hooks';
import { COLORS, type StyleRecord } from '../../theme/theme';

const styles = {
  row: {
    display: 'flex',
    flexDirection: 'row',
    flexWrap: 'wrap',
    alignItems: 'center',
    justifyContent: 'space-between',
  },
  label: { color: COLORS.light, fontWeight: 800, fontSize: 16 },
  // never wider than the card: choices that do not fit go onto further lines
  choices: {
    display: 'flex',
    flexDirection: 'row',
    flexWrap: 'wrap',
    alignItems: 'center',
    justifyContent: 'flex-end',
    maxWidth: '100%',
    marginLeft: 'auto',
  },
  choicesOneLine: { display: 'flex', flexDirection: 'row', flexWrap: 'nowrap', alignItems: 'center', marginLeft: 'auto' },
  rowOneLine: { display: 'flex', flexDirection: 'row', flexWrap: 'nowrap', alignItems: 'center', justifyContent: 'space-between' },
} satisfies StyleRecord;

export interface SelectorRowProps {
  label: string;
  /** language of the label where it is not the page's German */
  labelLang?: string;
  children: ComponentChildren;
  oneLine?: boolean;
  /** stands in the row after the choices, outside their group */
  trailing?: ComponentChildren;
  /** the group of choices, for measuring it */
  groupRef?: Ref<HTMLDivElement>;
  /** id of the label, where something besides the group is named by it */
  labelId?: string;
}

/** A label and its group of choices in one row, the choices at the right. */
export function SelectorRow({ label, labelLang, children, oneLine = false, trailing, groupRef, labelId }: SelectorRowProps) {
  // the group is named by the label element, so its name keeps the label's language
  const ownId = useId();
  const id = labelId ?? ownId;
  return (
    <div class="row" style={oneLine ? styles.rowOneLine : styles.row}>
      <span class="label" id={id} lang={labelLang} style={styles.label}>
        {label}
      </span>
      <div
        ref={groupRef}
        class={oneLine ? 'choices oneLine' : 'choices'}
        role="group"
        aria-labelledby={id}
        style={oneLine ? styles.choicesOneLine : styles.choices}
      >
        {children}
      </div>
      {trailing}
    </div>
  );
}
