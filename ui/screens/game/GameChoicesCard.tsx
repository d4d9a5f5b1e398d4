import { ALL_DIRECTIONS, categoryChoices, LISTENING, MAX_FAILS_CHOICES, REVIEW_CATEGORY, type GameSettings } from '../../../rules';
import { Touchable } from '../../components/Touchable';
import { WoodCard } from '../../components/WoodCard';
import { COLORS, type StyleRecord } from '../../theme/theme';
import { CategoryRow } from './CategoryRow';
import { Choice } from './Choice';
import type { Selection } from './GameController';
import { SelectorRow } from './SelectorRow';

const styles = {
  settingsBlock: { padding: 12 },
  spacer: { height: 10 },
  soundSwitch: { marginLeft: 16, fontWeight: 800, whiteSpace: 'nowrap' },
} satisfies StyleRecord;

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
        <CategoryRow
          categories={[...categoryChoices, ...ownCategories, REVIEW_CATEGORY]}
          current={settings.category}
          onChoose={(category) => onChoose({ category })}
        />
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
