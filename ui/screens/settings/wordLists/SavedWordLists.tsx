import type { WordList } from '../../../../rules';
import { Touchable } from '../../../components/Touchable';
import { COLORS, type StyleRecord } from '../../../theme/theme';
import { pairCount } from './wordListMessages';

const styles = {
  savedLists: { margin: '6px 0 0', padding: 0, listStyle: 'none' },
  savedList: {
    display: 'flex',
    alignItems: 'center',
    gap: 12,
    padding: '6px 0',
    borderBottom: `1px solid ${COLORS.usedKey}`,
    color: COLORS.light,
  },
  listName: { flex: '1 1 auto', minWidth: 0, overflowWrap: 'anywhere', fontWeight: 700 },
  pairCount: { color: COLORS.gold, whiteSpace: 'nowrap' },
  deleteButton: { color: COLORS.light, fontWeight: 800, whiteSpace: 'nowrap' },
  empty: { margin: '6px 0 0', color: COLORS.gold },
} satisfies StyleRecord;

/** The saved lists, each with its number of pairs and a way to delete it. */
export function SavedWordLists({ lists, onDelete }: { lists: readonly WordList[]; onDelete: (list: WordList) => void }) {
  if (lists.length === 0) {
    return (
      <p class="empty" style={styles.empty}>
        Noch keine eigenen Listen gespeichert.
      </p>
    );
  }
  return (
    <ul class="savedLists" style={styles.savedLists}>
      {lists.map((list) => (
        <li key={list.name} class="savedList" style={styles.savedList}>
          <span class="listName" style={styles.listName}>
            {list.name}
          </span>
          <span class="pairCount" style={styles.pairCount}>
            {pairCount(list.pairs.length)}
          </span>
          <Touchable name="deleteButton" style={styles.deleteButton} label={`Liste „${list.name}“ löschen`} onPress={() => onDelete(list)}>
            🗑️ Löschen
          </Touchable>
        </li>
      ))}
    </ul>
  );
}
