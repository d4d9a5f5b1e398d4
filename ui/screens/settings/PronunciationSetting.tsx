import { useEffect, useId, useRef, useState } from 'preact/hooks';
import { DEFAULT_PRONUNCIATION, PRONUNCIATION_CHOICES, type Pronunciation } from '../../../rules';
import { loadPronunciation, savePronunciation } from '../../../storage';
import { Touchable } from '../../components/Touchable';
import { WoodCard } from '../../components/WoodCard';
import { PRONUNCIATION_NOT_SAVED, type Message } from '../../messages/storageMessages';
import { COLORS, type StyleRecord } from '../../theme/theme';

const styles = {
  label: { color: COLORS.light, fontSize: 18, fontWeight: 900, marginBottom: 10 },
  choices: { display: 'flex', flexDirection: 'row', flexWrap: 'wrap', alignItems: 'center', gap: 16 },
  choice: { color: COLORS.light, fontWeight: 600 },
  choiceActive: { color: COLORS.gold, fontWeight: 900 },
  explanation: { color: COLORS.gold, marginTop: 10 },
} satisfies StyleRecord;

/**
 * "Aussprache": whether the game speaks the English word by itself at the end of each round,
 * only on "🔊", or never. Saved at once, like the game's own choices.
 */
export function PronunciationSetting({ onRefused }: { onRefused: (message: Message) => void }) {
  const [chosen, setChosen] = useState<Pronunciation>(DEFAULT_PRONUNCIATION);
  const open = useRef(true);
  const labelId = useId();
  useEffect(() => {
    loadPronunciation().then(
      (stored) => {
        if (open.current) setChosen(stored);
      },
      () => undefined,
    );
    return () => {
      open.current = false;
    };
  }, []);

  const choose = (value: Pronunciation) => {
    const before = chosen;
    setChosen(value);
    savePronunciation(value).catch(() => {
      if (!open.current) return;
      setChosen(before);
      onRefused(PRONUNCIATION_NOT_SAVED);
    });
  };

  return (
    <WoodCard name="card pronunciationCard">
      <div class="label" id={labelId} style={styles.label}>
        Aussprache
      </div>
      <div class="choices" role="group" aria-labelledby={labelId} style={styles.choices}>
        {PRONUNCIATION_CHOICES.map(({ value, label }) => (
          <Touchable
            key={value}
            name={value === chosen ? 'choice choiceActive' : 'choice'}
            style={value === chosen ? styles.choiceActive : styles.choice}
            pressedState={value === chosen}
            onPress={() => choose(value)}
          >
            {label}
          </Touchable>
        ))}
      </div>
      <div class="explanation" style={styles.explanation}>
        Das Spiel spricht das englische Wort am Ende jeder Runde, bei „🔊“ und in der Richtung „🎧 Hören“ – nur
        wenn der Sound an ist. „nur mit 🔊“ spricht nie von selbst, etwa wenn ein Bildschirmleser vorliest.
      </div>
    </WoodCard>
  );
}
