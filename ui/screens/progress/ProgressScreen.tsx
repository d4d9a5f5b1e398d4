import type { JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import {
  EMPTY_OVERVIEW,
  isEmptyOverview,
  progressOverview,
  shownPlayerName,
  type CategoryProgress,
  type DirectionProgress,
  type ProgressCounts,
  type ProgressOverview,
} from '../../../rules';
import { clearProgress, loadEveryonesProgress, loadPlayers, loadWordLists, type Player } from '../../../storage';
import { MessageBox, type MessageBoxProps } from '../../components/MessageBox';
import { RuneButton } from '../../components/RuneButton';
import { WoodCard } from '../../components/WoodCard';
import { PROGRESS_NOT_CLEARED } from '../../messages/storageMessages';
import { COLORS, SCROLLING_SCREEN } from '../../theme/theme';
import { csvFileName, CSV_MEDIA_TYPE, localDate, progressCsv, type PlayerOverview } from './progressCsv';
import { saveFile } from './saveFile';

const cell = { flex: 'none', width: 80, textAlign: 'right', color: COLORS.light } as const;

const styles = {
  screen: SCROLLING_SCREEN,
  content: { padding: 12, display: 'flex', flexDirection: 'column', gap: 12 },
  title: { margin: '0 0 8px', color: COLORS.light, fontSize: 20, fontWeight: 900 },
  direction: { margin: '12px 0 4px', color: COLORS.light, fontSize: 17, fontWeight: 900 },
  total: { color: COLORS.gold, fontSize: 16, fontWeight: 800, marginBottom: 8 },
  empty: { color: COLORS.gold },
  explain: { margin: 0, color: COLORS.gold, fontSize: 14 },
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


const resetQuestion = (name: string) => ({
  title: 'Lernstand zurücksetzen?',
  text: `Alles, was das Spiel über ${name}s gelernte und verpasste Wörter weiß, wird gelöscht. Name, Einstellungen, Highscores, Wortlisten und der Lernstand der anderen Spieler bleiben.`,
});
const RESET_DONE = { title: 'Zurückgesetzt', text: 'Der Lernstand ist gelöscht.' };
// The page hands the file over and cannot see what the desktop's save dialog did with it.
const exportHandedOver = (file: string) => ({
  title: 'Lernstand exportiert',
  text: `„${file}“ ist zum Speichern übergeben. Hast du im Dialog einen Ort gewählt und gespeichert, liegt die Datei jetzt dort; hast du abgebrochen, wurde nichts gespeichert.`,
});
const EXPORT_FAILED = { title: 'Nicht exportiert', text: 'Der Lernstand konnte nicht als Datei übergeben werden.' };

const pairsMet = (count: number) => (count === 1 ? '1 Paar' : `${count} Paare`);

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

/** The headings above rows of counts: what the rows are, then the three counts. */
function HeadRow({ first }: { first: string }) {
  return (
    <div class="headRow" style={styles.headRow}>
      <span class="name" style={styles.name}>
        {first}
      </span>
      <span style={styles.count}>gesehen</span>
      <span style={styles.count}>gelernt</span>
      <span style={styles.count}>fällig</span>
    </div>
  );
}

/** One direction's counts: its total, then one row per category and own list. */
function DirectionCounts({ part }: { part: DirectionProgress }) {
  const { direction, total } = part;
  return (
    <section class="directionCounts" data-direction={direction}>
      <h3 class="direction" style={styles.direction}>
        Richtung {direction}
      </h3>
      {total.met === 0 ? (
        <div class="empty" style={styles.empty}>
          In dieser Richtung noch nichts gespielt.
        </div>
      ) : (
        <>
          <div class="total" style={styles.total}>
            {`${pairsMet(total.met)} gesehen · ${total.learned} gelernt · ${total.due} jetzt fällig`}
          </div>
          <HeadRow first="Kategorie" />
          {part.categories.map((category) => (
            <CountsRow key={category.name} category={category} />
          ))}
        </>
      )}
    </section>
  );
}

const sum = (overview: ProgressOverview): ProgressCounts =>
  overview.directions.reduce(
    (all, { total }) => ({ met: all.met + total.met, learned: all.learned + total.learned, due: all.due + total.due }),
    { met: 0, learned: 0, due: 0 },
  );

/** Every player's totals side by side, over all directions, for parents and teachers. */
function EveryoneCard({ everyone }: { everyone: readonly (PlayerOverview & { id: number })[] }) {
  return (
    <WoodCard name="card everyoneCard">
      <h2 class="title" style={styles.title}>
        Alle Spieler
      </h2>
      <HeadRow first="Spieler" />
      {everyone.map(({ id, name, overview }) => (
        <CountsRow key={id} category={{ name, ...sum(overview) }} />
      ))}
    </WoodCard>
  );
}

/** What the learner has met, learned and keeps missing, per direction, category and own list. */
export default function ProgressScreen() {
  const [overview, setOverview] = useState<ProgressOverview>(EMPTY_OVERVIEW);
  const [player, setPlayer] = useState<Player>();
  const [everyone, setEveryone] = useState<(PlayerOverview & { id: number })[]>([]);
  const [box, setBox] = useState<Box | null>(null);
  const open = useRef(true);
  const shownName = player ? shownPlayerName(player.name) : '';

  useEffect(() => {
    Promise.all([loadPlayers(), loadEveryonesProgress(), loadWordLists()]).then(
      ([players, progress, lists]) => {
        if (!open.current) return;
        const now = new Date();
        const overviews = progress.map(({ player: each, memories }) => ({ id: each.id, name: shownPlayerName(each.name), overview: progressOverview(memories, lists, now) }));
        setPlayer(players.current);
        setOverview(overviews.find(({ id }) => id === players.current.id)?.overview ?? EMPTY_OVERVIEW);
        setEveryone(overviews);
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
        setOverview(EMPTY_OVERVIEW);
        setEveryone((all) => all.map((each) => (each.id === player?.id ? { ...each, overview: EMPTY_OVERVIEW } : each)));
        setBox(RESET_DONE);
      },
      () => {
        if (open.current) setBox(PROGRESS_NOT_CLEARED);
      },
    );

  const exportCsv = (whose: 'current' | 'everyone') => {
    const date = localDate(new Date());
    const file = csvFileName(whose === 'everyone' ? 'everyone' : shownName, date);
    try {
      saveFile(file, progressCsv(whose === 'everyone' ? everyone : [{ name: shownName, overview }], date), CSV_MEDIA_TYPE);
    } catch {
      setBox(EXPORT_FAILED);
      return;
    }
    // shown at once: while the desktop's save dialog is open it covers the page, so the
    // player reads this when it closes
    setBox(exportHandedOver(file));
  };

  return (
    <div class="screen progress" style={styles.screen}>
      <div class="content" style={styles.content}>
        <WoodCard name="card countsCard">
          <h2 class="title" style={styles.title}>
            {player ? `Lernstand von ${shownName}` : 'Lernstand'}
          </h2>
          {isEmptyOverview(overview) ? (
            <div class="empty" style={styles.empty}>
              Noch keine Runde gespielt. Was du spielst, erscheint hier.
            </div>
          ) : (
            <>
              <p class="explain" style={styles.explain}>
                Jede Richtung wird für sich gezählt und wiederholt: „📚 Wiederholen“ spielt die Paare, die in der gewählten Richtung fällig sind.
              </p>
              {overview.directions.map((part) => (
                <DirectionCounts key={part.direction} part={part} />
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
        {everyone.length > 1 && <EveryoneCard everyone={everyone} />}
        <WoodCard name="card actionsCard">
          <RuneButton title="📤 Lernstand exportieren" onPress={() => exportCsv('current')} />
          {everyone.length > 1 && <RuneButton title="📤 Alle Spieler exportieren" onPress={() => exportCsv('everyone')} />}
          <RuneButton
            title="🗑️ Lernstand zurücksetzen"
            onPress={() =>
              setBox({
                ...resetQuestion(shownName),
                confirm: {
                  title: '🗑️ Zurücksetzen',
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
