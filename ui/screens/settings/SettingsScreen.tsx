import type { JSX } from 'preact';
import { useEffect, useId, useRef, useState } from 'preact/hooks';
import { shortened } from '../../../rules';
import { clearHighscores, isStorageFull, loadPlayerName, savePlayerName } from '../../../storage';
import { MessageBox } from '../../components/MessageBox';
import { RuneButton } from '../../components/RuneButton';
import { WoodCard } from '../../components/WoodCard';
import { HIGHSCORES_NOT_CLEARED, NAME_NOT_SAVED, NAME_TOO_LONG, type Message } from '../../messages/storageMessages';
import { COLORS, SCROLLING_SCREEN } from '../../theme/theme';
import { PronunciationSetting } from './PronunciationSetting';
import { TextField } from './TextField';
import { WordListsSection } from './wordLists/WordListsSection';

const styles = {
  screen: SCROLLING_SCREEN,
  content: { padding: 12 },
  label: { display: 'block', marginBottom: 10, color: COLORS.light, fontSize: 18, fontWeight: 900 },
  gap: { height: 10 },
} satisfies Record<string, JSX.CSSProperties>;


const SAVED: Message = { title: 'Gespeichert', text: 'Dein Name wird in die Highscores übernommen.' };
const CLEARED: Message = { title: 'Zurückgesetzt', text: 'Alle Highscores gelöscht.' };

/** The player's name for the highscores, and clearing the highscores. */
export default function SettingsScreen() {
  const [name, setName] = useState('');
  const [message, setMessage] = useState<Message | null>(null);
  const open = useRef(true);
  const fieldId = useId();

  useEffect(() => {
    loadPlayerName().then(
      (stored) => {
        // a name too long to show is offered as shown; saving it keeps it that way
        if (open.current && stored !== undefined) setName(shortened(stored));
      },
      () => undefined,
    );
    return () => {
      open.current = false;
    };
  }, []);

  // the player hears either way: a refused write is no success
  const confirmAfter = (operation: Promise<void>, confirmation: Message, refusal: (error: unknown) => Message) => {
    operation.then(
      () => {
        if (open.current) setMessage(confirmation);
      },
      (error: unknown) => {
        if (open.current) setMessage(refusal(error));
      },
    );
  };
  // trying again cannot help a name too long for the storage
  const nameRefusal = (error: unknown) => (isStorageFull(error) && shortened(name) !== name ? NAME_TOO_LONG : NAME_NOT_SAVED);

  return (
    <div class="screen settings" style={styles.screen}>
      <div class="content" style={styles.content}>
        <WoodCard name="card">
          <label class="label" for={fieldId} style={styles.label}>
            Spielername
          </label>
          <TextField id={fieldId} value={name} placeholder="Dein Name …" onChange={setName} />
          <div class="gap" style={styles.gap} />
          <RuneButton title="💾 Speichern" onPress={() => confirmAfter(savePlayerName(name), SAVED, nameRefusal)} />
          <div class="gap" style={styles.gap} />
          <RuneButton title="🧨 Score zurücksetzen" onPress={() => confirmAfter(clearHighscores(), CLEARED, () => HIGHSCORES_NOT_CLEARED)} />
        </WoodCard>
        <div class="gap" style={styles.gap} />
        <PronunciationSetting onRefused={setMessage} />
        <div class="gap" style={styles.gap} />
        <WordListsSection />
      </div>
      {message && <MessageBox title={message.title} text={message.text} onClose={() => setMessage(null)} />}
    </div>
  );
}
