import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { shortened } from '../../../rules';
import type { HighscoreEntry } from '../../../rules/types';
import { loadHighscores } from '../../../storage';
import { WoodCard } from '../../components/WoodCard';
import { COLORS, SCROLLING_SCREEN } from '../../theme/theme';

const styles = {
  screen: SCROLLING_SCREEN,
  content: { padding: 12 },
  title: { margin: '0 0 8px', color: COLORS.light, fontSize: 20, fontWeight: 900 },
  empty: { color: COLORS.gold },
  row: {
    display: 'flex',
    flexDirection: 'row',
    alignItems: 'flex-start',
    justifyContent: 'space-between',
    padding: '6px 0',
    borderBottom: `1px solid ${COLORS.usedKey}`,
  },
  rank: { flex: 'none', textAlign: 'left', color: COLORS.light, whiteSpace: 'nowrap' },
  name: { flex: 1, minWidth: 0, marginLeft: 8, textAlign: 'left', color: COLORS.light, overflowWrap: 'anywhere' },
  score: { flex: 'none', width: 90, textAlign: 'right', color: COLORS.gold, overflowWrap: 'anywhere' },
  date: { flex: 'none', width: 100, textAlign: 'right', color: COLORS.light, overflowWrap: 'anywhere' },
  direction: { flex: 'none', width: 70, textAlign: 'right', color: COLORS.light, overflowWrap: 'anywhere' },
  category: { flex: 'none', width: 90, textAlign: 'right', color: COLORS.light, overflowWrap: 'anywhere' },
} satisfies Record<string, JSX.CSSProperties>;

/** A stored value as cell text: whatever is no text or number shows as empty, a long text cut. */
function cellText(value: unknown): string {
  return typeof value === 'string' || typeof value === 'number' ? shortened(String(value)) : '';
}

function Row({ entry, rank }: { entry: HighscoreEntry; rank: number }) {
  const cells = ['score', 'date', 'direction', 'category'] as const;
  return (
    <div class="row" style={styles.row}>
      <span class="rank" style={styles.rank}>{`${rank}.`}</span>
      <span class="name" style={styles.name}>
        {cellText(entry.name)}
      </span>
      {cells.map((cell) => (
        <span key={cell} class={cell} style={styles[cell]}>
          {cellText(entry[cell])}
        </span>
      ))}
    </div>
  );
}

/** The best 20 stored entries, best first, read once when the screen opens. */
export default function HighscoresScreen() {
  const [entries, setEntries] = useState<HighscoreEntry[]>([]);

  useEffect(() => {
    let open = true;
    loadHighscores().then(
      (list) => {
        if (open) setEntries(list);
      },
      // a failed read leaves the empty list on the screen
      () => undefined,
    );
    return () => {
      open = false;
    };
  }, []);

  return (
    <div class="screen highscore" style={styles.screen}>
      <div class="content" style={styles.content}>
        <WoodCard name="card">
          <h2 class="title" style={styles.title}>
            Top 20
          </h2>
          {entries.length === 0 ? (
            <div class="empty" style={styles.empty}>
              Noch keine Einträge.
            </div>
          ) : (
            entries.map((entry, i) => <Row key={i} entry={entry} rank={i + 1} />)
          )}
        </WoodCard>
      </div>
    </div>
  );
}
