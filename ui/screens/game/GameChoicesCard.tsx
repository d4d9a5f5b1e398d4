import type { JSX } from 'preact';
import { useId } from 'preact/hooks';
import { ALL_DIRECTIONS, categoryChoices, LISTENING, MAX_FAILS_CHOICES, REVIEW_CATEGORY, type GameSettings } from '../../../rules';
import { Touchable } from '../../components/Touchable';
import { WoodCard } from '../../components/WoodCard';
import { COLORS, type StyleRecord } from '../../theme/theme';
import type { Selection } from './GameController';

const styles = {
  settingsBlock: { padding: 12 },
  row: {
    display: 'flex',
    flexDirection: 'row',
    flexWrap: 'wrap',
    alignItems: 'center',
    justifyContent: 'space-between',
  },
  spacer: { height: 10 },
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
  choice: { marginLeft: 12, color: COLORS.light, fontWeight: 600 },
  choiceActive: { marginLeft: 12, color: COLORS.gold, fontWeight: 900 },
  soundSwitch: { marginLeft: 16, fontWeight: 800, whiteSpace: 'nowrap' },
  choiceUnavailable: { marginLeft: 12, color: COLORS.light, fontWeight: 600, opacity: 0.55 },
  reason: { fontSize: '0.85em', fontWeight: 400 },
} satisfies StyleRecord;

const REVIEW_LABEL = '📚 Wiederholen';

interface ChoiceProps<T> {
  value: T;
  current: T;
  onChoose: (value: T) => void;
  /** shown instead of the value */
  label?: string;
  /** why the choice cannot be taken now; shown beside it, which is then disabled */
  unavailable?: string | null;
}

function Choice<T extends string | number>({ value, current, onChoose, label, unavailable }: ChoiceProps<T>) {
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

interface SelectorRowProps {
  label: string;
  /** language of the label where it is not the page's German */
  labelLang?: string;
  children: JSX.Element | JSX.Element[];
  oneLine?: boolean;
  /** stands in the row after the choices, outside their group */
  trailing?: JSX.Element;
}

function SelectorRow({ label, labelLang, children, oneLine = false, trailing }: SelectorRowProps) {
  // the group is named by the label element, so its name keeps the label's language
  const labelId = useId();
  return (
    <div class="row" style={oneLine ? styles.rowOneLine : styles.row}>
      <span class="label" id={labelId} lang={labelLang} style={styles.label}>
        {label}
      </span>
      <div class={oneLine ? 'choices oneLine' : 'choices'} role="group" aria-labelledby={labelId} style={oneLine ? styles.choicesOneLine : styles.choices}>
        {children}
      </div>
      {trailing}
    </div>
  );
}

export interface GameChoicesCardProps {
  settings: GameSettings;
  /** names of the player's own word lists, offered after the built-in categories */
  ownCategories?: readonly string[];
  soundOn: boolean;
  /** why "🎧 Hören" cannot be chosen, or null when it can */
  listeningProblem?: string | null;
  onChoose: (selection: Selection) => void;
  onToggleSound: () => void;
}

/** Direction, category and the maximum of mistakes, each a row of choices, and the sound switch. */
export function GameChoicesCard({ settings, ownCategories = [], soundOn, listeningProblem = null, onChoose, onToggleSound }: GameChoicesCardProps) {
  return (
    <div class="settingsBlock" style={styles.settingsBlock}>
      <WoodCard name="card settingsCard">
        <SelectorRow label="Modus">
          {ALL_DIRECTIONS.map((direction) => (
            <Choice
              key={direction}
              value={direction as string}
              current={settings.direction}
              unavailable={direction === LISTENING ? listeningProblem : null}
              onChoose={(v) => onChoose({ direction: v })}
            />
          ))}
        </SelectorRow>
        <div class="spacer" style={styles.spacer} />
        <SelectorRow label="Kategorie">
          {[...categoryChoices, ...ownCategories, REVIEW_CATEGORY].map((category) => (
            <Choice
              key={category}
              value={category}
              label={category === REVIEW_CATEGORY ? REVIEW_LABEL : undefined}
              current={settings.category}
              onChoose={(v) => onChoose({ category: v })}
            />
          ))}
        </SelectorRow>
        <div class="spacer" style={styles.spacer} />
        <SelectorRow
          label="Max Fails"
          labelLang="en"
          oneLine
          trailing={
            // a switch of its own, no choice of the group: its text and its pressed state say on or off
            <Touchable
              name="soundSwitch"
              style={{ ...styles.soundSwitch, color: soundOn ? COLORS.gold : COLORS.light }}
              pressedState={soundOn}
              onPress={onToggleSound}
            >
              {soundOn ? '🔊 Sound an' : '🔇 Sound aus'}
            </Touchable>
          }
        >
          {MAX_FAILS_CHOICES.map((n) => (
            <Choice key={n} value={n as number} current={settings.maxFails} onChoose={(v) => onChoose({ maxFails: v })} />
          ))}
        </SelectorRow>
      </WoodCard>
    </div>
  );
}
