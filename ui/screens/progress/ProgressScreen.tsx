import type { JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { progressOverview, type CategoryProgress, type ProgressOverview } from '../../../rules';
import { clearProgress, loadProgress, loadWordLists } from '../../../storage';
import { MessageBox, type MessageBoxProps } from '../../components/MessageBox';
import { RuneButton } from '../../components/RuneButton';
import { WoodCard } from '../../components/WoodCard';
import { PROGRESS_NOT_CLEARED } from '../../messages/storageMessages';
import { COLORS, SCROLLING_SCREEN } from '../../theme/theme';
import { CSV_FILE_NAME, CSV_MEDIA_TYPE, progressCsv } from './progressCsv';
import { saveFile } from './saveFile';

const cell = { flex: 'none', width: 80, textAlign: 'right', color: COLORS.light } as const;

const styles = {
  screen: SCROLLING_SCREEN,
  content: { padding: 12, display: 'flex', flexDirection: 'column', gap: 12 },
  title: { margin: '0 0 8px', color: COLORS.light, fontSize: 20, fontWeight: 900 },
  total: { color: COLORS.gold, fontSize: 16, fontWeight: 800, marginBottom: 8 },
  empty: { color: COLORS.gold },
  row: {
    display: 'flex',
    flexDirection: 'row',
    alignItems: 'flex-start',
    padding: '6px 0',
    borderBottom: `1px solid ${COLORS.usedKey}`,
  },
  headRow: { display: 'flex', flexDirection: 'row', padding: '6px 0', borderBottom: `1px solid ${COLORS.gold}`, fontWeight: 800 },
  name: { flex: 1, minWidth: 0, textAlign: 'left', color: COLORS.light, overflowWrap: 'anywhere' },
  count: cell,
  source: { ...cell, width: 120, color: COLORS.gold, overflowWrap: 'anywhere' },
  misses: { ...cell, color: COLORS.gold },
} satisfies Record<string, JSX.CSSProperties>;

const EMPTY: ProgressOverview = { total: { met: 0, learned: 0, due: 0 }, categories: [], mostMissed: [] };

const RESET_QUESTION = {
  title: 'Lernstand zurücksetzen?',
  text: 'Alles, was das Spiel über gelernte und verpasste Wörter weiß, wird gelöscht. Name, Einstellungen, Highscores und Wortlisten bleiben.',
};
const RESET_DONE = { title: 'Zurückgesetzt', text: 'Der Lernstand ist gelöscht.' };

type Box = Omit<MessageBoxProps, 'onClose'>;

function CountsRow({ category }: { category: CategoryProgress }) {
  return (
    <div class="row" style={styles.row}>
      <span class="name" style={styles.name}>
        {category.name}
      </span>
      <span class="count met" style={styles.count}>
        {category.met}
      </span>
      <span class="count learned" style={styles.count}>
        {category.learned}
      </span>
      <span class="count due" style={styles.count}>
        {category.due}
      </span>
    </div>
  );
}

/** What the learner has met, learned and keeps missing, per category and own list. */
export default function ProgressScreen() {
  const [overview, setOverview] = useState<ProgressOverview>(EMPTY);
  const [box, setBox] = useState<Box | null>(null);
  const open = useRef(true);

  useEffect(() => {
    Promise.all([loadProgress(), loadWordLists()]).then(
      ([memories, lists]) => {
        if (open.current) setOverview(progressOverview(memories, lists, new Date()));
      },
      // an unreadable store leaves the empty state, like a first run
      () => undefined,
    );
    return () => {
      open.current = false;
    };
  }, []);

  const reset = () =>
    clearProgress().then(
      () => {
        if (!open.current) return;
        setOverview(EMPTY);
        setBox(RESET_DONE);
      },
      () => {
        if (open.current) setBox(PROGRESS_NOT_CLEARED);
      },
    );

  const { total } = overview;
  return (
    <div class="screen progress" style={styles.screen}>
      <div class="content" style={styles.content}>
        <WoodCard name="card countsCard">
          <h2 class="title" style={styles.title}>
            Lernstand
          </h2>
          {total.met === 0 ? (
            <div class="empty" style={styles.empty}>
              Noch keine Runde gespielt. Was du spielst, erscheint hier.
            </div>
          ) : (
            <>
              <div class="total" style={styles.total}>
                {`Gesamt: ${total.met} ${total.met === 1 ? 'Paar' : 'Paare'} gesehen · ${total.learned} gelernt · ${total.due} jetzt fällig`}
              </div>
              <div class="headRow" style={styles.headRow}>
                <span class="name" style={styles.name}>
                  Kategorie
                </span>
                <span style={styles.count}>gesehen</span>
                <span style={styles.count}>gelernt</span>
                <span style={styles.count}>fällig</span>
              </div>
              {overview.categories.map((category) => (
                <CountsRow key={category.name} category={category} />
              ))}
            </>
          )}
        </WoodCard>
        {overview.mostMissed.length > 0 && (
          <WoodCard name="card missedCard">
            <h2 class="title" style={styles.title}>
              Am häufigsten verpasst
            </h2>
            {overview.mostMissed.map((pair) => (
              <div key={`${pair.source}\u0000${pair.de}\u0000${pair.en}`} class="row missed" style={styles.row}>
                <span class="name" style={styles.name}>{`${pair.de} – ${pair.en}`}</span>
                <span class="source" style={styles.source}>
                  {pair.source}
                </span>
                <span class="misses" style={styles.misses}>{`${pair.misses}×`}</span>
              </div>
            ))}
          </WoodCard>
        )}
        <WoodCard name="card actionsCard">
          <RuneButton title="Lernstand exportieren" onPress={() => saveFile(CSV_FILE_NAME, progressCsv(overview), CSV_MEDIA_TYPE)} />
          <RuneButton
            title="Lernstand zurücksetzen"
            onPress={() =>
              setBox({
                ...RESET_QUESTION,
                confirm: {
                  title: 'Zurücksetzen',
                  onConfirm: () => {
                    setBox(null);
                    void reset();
                  },
                },
              })
            }
          />
        </WoodCard>
      </div>
      {/* each box its own instance: a box once answered takes no second answer */}
      {box && <MessageBox key={box.title} {...box} onClose={() => setBox(null)} />}
    </div>
  );
}
