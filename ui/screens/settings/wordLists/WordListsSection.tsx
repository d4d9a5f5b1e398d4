import { useEffect, useId, useMemo, useRef, useState } from 'preact/hooks';
import {
  decodeWordListFile,
  listNameProblem,
  normalizeListName,
  readWordListText,
  WORD_LIST_LIMITS,
  type WordList,
} from '../../../../rules';
import { deleteWordList, loadWordLists, saveWordList } from '../../../../storage';
import { MessageBox } from '../../../components/MessageBox';
import { WORD_LIST_NOT_DELETED, WORD_LIST_NOT_SAVED, type Message } from '../../../messages/storageMessages';
import { RuneButton } from '../../../components/RuneButton';
import { WoodCard } from '../../../components/WoodCard';
import { COLORS, type StyleRecord } from '../../../theme/theme';
import { TEXT_FIELD_STYLE, TextField } from '../TextField';
import { SavedWordLists } from './SavedWordLists';
import { WordListPreview } from './WordListPreview';
import { deleteQuestion, fileTextTooLong, fileTooLarge, fileUnreadable, notSaved, replaceQuestion, savedMessage } from './wordListMessages';

const styles = {
  heading: { margin: '0 0 6px', color: COLORS.light, fontSize: 18, fontWeight: 900 },
  help: { margin: '0 0 10px', color: COLORS.gold, fontSize: 14 },
  fieldLabel: { display: 'block', margin: '10px 0 6px', color: COLORS.light, fontWeight: 800 },
  pairsField: { ...TEXT_FIELD_STYLE, minHeight: 120, resize: 'vertical', whiteSpace: 'pre', overflowWrap: 'normal' },
  nameProblem: { margin: '6px 0 0', color: COLORS.light, fontSize: 14, fontWeight: 800 },
  savedHeading: { margin: '16px 0 0', color: COLORS.light, fontSize: 16, fontWeight: 900 },
  fileInput: { display: 'none' },
} satisfies StyleRecord;

const FILE_TYPES = '.csv,.txt,.tsv,text/csv,text/plain,text/tab-separated-values';

/** A message that asks: its button does what was asked for, "Abbrechen" leaves everything. */
interface Question extends Message {
  confirmTitle: string;
  onConfirm: () => void;
}

/** The player's own word lists: paste or load one, see what will be taken, save it, delete one. */
export function WordListsSection() {
  const [name, setName] = useState('');
  const [text, setText] = useState('');
  const [saved, setSaved] = useState<WordList[]>([]);
  const [message, setMessage] = useState<Message | null>(null);
  const [question, setQuestion] = useState<Question | null>(null);
  const open = useRef(true);
  const fileInput = useRef<HTMLInputElement>(null);
  const nameId = useId();
  const textId = useId();
  const nameProblemId = useId();

  const reading = useMemo(() => (text.trim() === '' ? null : readWordListText(text)), [text]);
  const listName = normalizeListName(name);
  const savedNames = saved.map((list) => list.name);
  // an empty name is told only on saving: the field starts empty
  const nameProblem = listName === '' ? null : listNameProblem(listName, savedNames);

  // a refused read leaves the lists as shown; a refused write is told
  const tell = (refusal: Message) => () => {
    if (open.current) setMessage(refusal);
  };
  const reload = () =>
    loadWordLists().then(
      (lists) => open.current && setSaved(lists),
      () => undefined,
    );

  useEffect(() => {
    void reload();
    return () => {
      open.current = false;
    };
  }, []);

  const saveList = (list: WordList, replace: boolean) => {
    saveWordList(list, { replace }).then(
      (outcome) => {
        if (!open.current) return;
        if (outcome.saved) {
          setMessage(savedMessage(list, outcome.replaced));
          void reload();
        } else if ('existing' in outcome) {
          const { existing } = outcome;
          setQuestion({
            ...replaceQuestion(existing, list),
            confirmTitle: '💾 Ersetzen',
            onConfirm: () => saveList(list, true),
          });
        } else {
          setMessage(notSaved(outcome.problem));
        }
      },
      tell(WORD_LIST_NOT_SAVED),
    );
  };

  const save = () => {
    if (reading?.textProblem) {
      setMessage(notSaved(reading.textProblem));
      return;
    }
    saveList({ name: listName, pairs: reading?.pairs ?? [] }, false);
  };

  const askToDelete = (list: WordList) =>
    setQuestion({
      ...deleteQuestion(list),
      confirmTitle: '🗑️ Löschen',
      onConfirm: () => void deleteWordList(list.name).then(reload, tell(WORD_LIST_NOT_DELETED)),
    });

  const loadFile = async (input: HTMLInputElement) => {
    const file = input.files?.[0];
    // the same file can be chosen again after it was edited
    input.value = '';
    if (!file) return;
    if (file.size > WORD_LIST_LIMITS.fileBytes) {
      setMessage(fileTooLarge(file.name, WORD_LIST_LIMITS.fileBytes));
      return;
    }
    let loaded: string;
    try {
      loaded = decodeWordListFile(new Uint8Array(await file.arrayBuffer()));
    } catch {
      if (open.current) setMessage(fileUnreadable(file.name));
      return;
    }
    if (!open.current) return;
    // a text field holding megabytes freezes the screen, and such a text could not be saved anyway
    if (loaded.length > WORD_LIST_LIMITS.textLength) {
      setMessage(fileTextTooLong(file.name, WORD_LIST_LIMITS.textLength));
      return;
    }
    setText(loaded);
    const fileName = file.name.replace(/\.[^.]*$/, '').slice(0, WORD_LIST_LIMITS.nameLength);
    // the field's name is kept unless it is empty or names a saved list, which the file is likely not
    setName((current) => {
      const kept = normalizeListName(current);
      return kept === '' || savedNames.includes(kept) ? fileName : current;
    });
  };

  const replacing = savedNames.includes(listName) ? listName : null;
  return (
    <WoodCard name="card wordLists">
      <h2 class="heading" style={styles.heading}>
        Eigene Wortlisten
      </h2>
      <p class="help" style={styles.help}>
        Spiele eure eigenen Vokabeln als Kategorie: eine Zeile pro Paar, erst Deutsch, dann Englisch, getrennt durch
        Semikolon, Tabulator, Komma oder „ - “ – zum Beispiel „der Hund;dog“. Eine Tabelle, als CSV gespeichert, und
        der Textexport eines Karteikarten-Programms lassen sich direkt laden; eine Überschrift, Einstellungszeilen, HTML
        und Spalten nach den ersten beiden werden übergangen.
      </p>
      <label class="fieldLabel" for={nameId} style={styles.fieldLabel}>
        Name der Liste
      </label>
      <TextField
        id={nameId}
        name="listName"
        value={name}
        placeholder="z. B. Englisch Unit 3"
        describedBy={nameProblem ? nameProblemId : undefined}
        onChange={setName}
      />
      <p id={nameProblemId} class="nameProblem" style={styles.nameProblem} aria-live="polite" hidden={!nameProblem}>
        {nameProblem}
      </p>
      <label class="fieldLabel" for={textId} style={styles.fieldLabel}>
        Wortpaare
      </label>
      <textarea
        id={textId}
        class="pairsField"
        value={text}
        rows={6}
        placeholder={'der Hund;dog\ndie Katze;cat'}
        spellcheck={false}
        style={styles.pairsField}
        onInput={(e) => setText(e.currentTarget.value)}
      />
      {reading && <WordListPreview reading={reading} replacing={replacing} />}
      <input
        ref={fileInput}
        class="fileInput"
        type="file"
        accept={FILE_TYPES}
        tabIndex={-1}
        aria-hidden="true"
        style={styles.fileInput}
        onChange={(e) => void loadFile(e.currentTarget)}
      />
      <RuneButton title="📂 Datei laden" onPress={() => fileInput.current?.click()} />
      <RuneButton title="💾 Liste speichern" onPress={save} />
      <h3 class="savedHeading" style={styles.savedHeading}>
        Gespeicherte Listen
      </h3>
      <SavedWordLists lists={saved} onDelete={askToDelete} />
      {message && <MessageBox title={message.title} text={message.text} onClose={() => setMessage(null)} />}
      {question && (
        <MessageBox
          title={question.title}
          text={question.text}
          confirm={{
            title: question.confirmTitle,
            onConfirm: () => {
              setQuestion(null);
              question.onConfirm();
            },
          }}
          onClose={() => setQuestion(null)}
        />
      )}
    </WoodCard>
  );
}
