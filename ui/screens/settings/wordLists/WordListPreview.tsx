import { WORD_LIST_LIMITS, type WordListReading } from '../../../../rules';
import { COLORS, type StyleRecord } from '../../../theme/theme';
import { ENGLISH_FIRST_NOTE, EXTRA_COLUMNS_NOTE, headerNote, rejectedHeading, replacingNote, takenLine } from './wordListMessages';

const styles = {
  preview: { marginTop: 10, color: COLORS.light, fontSize: 14 },
  takenCount: { margin: 0, fontWeight: 800, color: COLORS.gold },
  note: { margin: '4px 0 0' },
  rejectedHeading: { margin: '8px 0 4px', fontWeight: 800 },
  rejectedLines: { margin: 0, paddingLeft: 18, maxHeight: 180, overflowY: 'auto' },
  rejectedLine: { marginBottom: 2, overflowWrap: 'anywhere' },
  lineText: { color: COLORS.gold },
} satisfies StyleRecord;

const shownLine = (text: string) => (text.length > 60 ? `${text.slice(0, 59)}…` : text);

// more lines than a list may hold pairs are no list any more; the rest is only counted
const SHOWN_LINES = WORD_LIST_LIMITS.pairs;

/** How many pairs will be taken, and every line that will not be, with its number and reason. */
export function WordListPreview({ reading, replacing }: { reading: WordListReading; replacing: string | null }) {
  if (reading.textProblem) {
    return (
      <div class="preview" style={styles.preview}>
        <p class="takenCount" style={styles.takenCount}>
          {reading.textProblem}
        </p>
      </div>
    );
  }
  const { pairs, rejected, header } = reading;
  return (
    <div class="preview" style={styles.preview}>
      <p class="takenCount" style={styles.takenCount} aria-live="polite">
        {takenLine(pairs.length, WORD_LIST_LIMITS.pairs)}
      </p>
      {reading.notes.map((note) => (
        <p key={note} class="note" style={styles.note}>
          {note}
        </p>
      ))}
      {header && (
        <p class="note" style={styles.note}>
          {headerNote(shownLine(header.text), header.line)}
          {header.englishFirst && ` ${ENGLISH_FIRST_NOTE}`}
        </p>
      )}
      {reading.extraColumnsIgnored && (
        <p class="note" style={styles.note}>
          {EXTRA_COLUMNS_NOTE}
        </p>
      )}
      {replacing !== null && (
        <p class="note" style={styles.note}>
          {replacingNote(replacing)}
        </p>
      )}
      {rejected.length > 0 && (
        <>
          <p class="rejectedHeading" style={styles.rejectedHeading}>
            {rejectedHeading(rejected.length)}
          </p>
          <ul class="rejectedLines" style={styles.rejectedLines}>
            {rejected.slice(0, SHOWN_LINES).map(({ line, text, reason }) => (
              <li key={line} class="rejectedLine" style={styles.rejectedLine}>
                Zeile {line}: <span style={styles.lineText}>„{shownLine(text)}“</span> – {reason}
              </li>
            ))}
            {rejected.length > SHOWN_LINES && (
              <li class="moreLines" style={styles.rejectedLine}>
                … und {rejected.length - SHOWN_LINES} weitere Zeilen
              </li>
            )}
          </ul>
        </>
      )}
    </div>
  );
}
