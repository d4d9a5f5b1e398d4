import { RuneButton } from '../../components/RuneButton';
import { Touchable } from '../../components/Touchable';
import { useShownWhole } from '../../components/useShownWhole';
import { WoodCard } from '../../components/WoodCard';
import HOME_LAYOUT_CSS from './homeLayout.css?inline';
import { copyrightLine, WEBSITE_SHORT, WEBSITE_URL } from '../../maker';
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { shownPlayerName } from '../../../rules';
import { loadPlayers, PLAYERS_KEY, SETTINGS_KEY } from '../../../storage';
import { useNavigation, useScreenActive } from '../../navigation/NavigationContext';
import { pathOf } from '../../navigation/routes';
import { openLink } from '../../navigation/openLink';
import { LARGE_PAINTING_MEDIA, PICTURES } from '../../theme/pictures';
import { COLORS, type StyleRecord } from '../../theme/theme';

const fill = { position: 'absolute', top: 0, right: 0, bottom: 0, left: 0 } as const;
const filled = { display: 'block', width: '100%', height: '100%' } as const;
const centredText = { textAlign: 'center', overflowWrap: 'break-word', maxWidth: '100%' } as const;

const styles = {
  screen: { position: 'relative', flex: 1, minHeight: 0, backgroundColor: COLORS.ground, overflow: 'hidden' },
  bg: { ...fill },
  painting: filled,
  bgImage: { ...filled, objectFit: 'cover', objectPosition: 'center', opacity: 0.6 },
  overlay: { ...fill, backgroundColor: COLORS.homeVeil },
  // a window lower than the column shows a scroll bar, so the buttons below its edge can be found
  scrollView: { ...fill, overflowX: 'hidden', overflowY: 'auto' },
  scrollContent: { display: 'flex', flexDirection: 'column', minHeight: '100%' },
  container: {
    flex: '1 0 auto',
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    justifyContent: 'center',
    padding: 20,
    boxSizing: 'border-box',
  },
  // the logo with the title, and the footer: above and below the card in the column, beside it in a low window
  brand: { display: 'flex', flexDirection: 'column', alignItems: 'center', alignSelf: 'stretch' },
  footerBlock: { display: 'flex', flexDirection: 'column', alignItems: 'center', alignSelf: 'stretch' },
  logoWrap: { position: 'relative', flex: '0 0 auto', width: 220, height: 220, marginBottom: 12 },
  glowOuter: { ...fill, margin: 'auto', width: 220, height: 220, borderRadius: 110, backgroundColor: COLORS.glowOuter },
  glowInner: { ...fill, margin: 'auto', width: 170, height: 170, borderRadius: 85, backgroundColor: COLORS.glowInner },
  logo: {
    ...fill,
    margin: 'auto',
    width: 150,
    height: 150,
    boxSizing: 'border-box',
    borderRadius: 75,
    border: `2px solid ${COLORS.gold}`,
    objectFit: 'cover',
  },
  title: { ...centredText, color: COLORS.light, fontSize: 26, fontWeight: 900, letterSpacing: 1, marginBottom: 8 },
  subtitle: { ...centredText, color: COLORS.headerTitle, fontSize: 16, marginBottom: 18 },
  card: { width: '100%', maxWidth: 520, gap: 10 },
  noticeTitle: { ...centredText, color: COLORS.noticeHeading, fontWeight: 800, fontSize: 14, marginBottom: 4 },
  sep: { ...centredText, color: COLORS.wood, fontSize: 14, marginTop: 24 },
  footer: { ...centredText, color: COLORS.light, fontSize: 14, marginTop: 6 },
  link: { color: COLORS.gold, textDecoration: 'underline' },
  player: { ...centredText, color: COLORS.light, fontSize: 16, marginTop: 8 },
  playerName: { color: COLORS.gold, fontWeight: 800 },
} satisfies StyleRecord;

const MENU = [
  { title: '▶ Spielen', path: pathOf('game') },
  { title: '🏆 Highscores', path: pathOf('highscore') },
  { title: '⚙️ Einstellungen', path: pathOf('settings') },
  { title: '📜 Lizenz', path: pathOf('license') },
  { title: '📈 Lernstand', path: pathOf('progress') },
] as const;

/**
 * The hub of the game: logo, title, the menu card and the maker's footer, in one column where
 * the window is tall enough, else the card beside the rest, so that every button is in sight.
 */
export default function HomeScreen() {
  const { push } = useNavigation();
  const active = useScreenActive();
  // null: the list of players could not be read
  const [player, setPlayer] = useState<string | null>();
  const screen = useRef<HTMLDivElement>(null);
  const shown = useShownWhole(screen, player !== undefined);
  // read again whenever the screen comes back, and when another window changes who plays; read
  // in the commit itself, as the screen stays hidden until the name is there
  useLayoutEffect(() => {
    if (!active) return;
    let mounted = true;
    const read = () =>
      loadPlayers().then(
        (players) => {
          if (mounted) setPlayer(players.current.name);
        },
        () => {
          if (mounted) setPlayer((known) => known ?? null);
        },
      );
    const onStorage = (event: StorageEvent) => {
      if (event.key === null || event.key === PLAYERS_KEY || event.key === SETTINGS_KEY) void read();
    };
    void read();
    window.addEventListener('storage', onStorage);
    return () => {
      mounted = false;
      window.removeEventListener('storage', onStorage);
    };
  }, [active]);
  return (
    <div ref={screen} class="screen home" style={shown ? styles.screen : { ...styles.screen, visibility: 'hidden' }}>
      <style>{HOME_LAYOUT_CSS}</style>
      <div class="bg" style={styles.bg}>
        <picture style={styles.painting}>
          <source media={LARGE_PAINTING_MEDIA} srcset={PICTURES.bg_viking} />
          <img class="bgImage" src={PICTURES.bg_viking_small} alt="" style={styles.bgImage} />
        </picture>
      </div>
      <div class="overlay" style={styles.overlay} />
      <div class="scrollView" style={styles.scrollView}>
        <div class="scrollContent" style={styles.scrollContent}>
          <div class="container" style={styles.container}>
            <div class="brand" style={styles.brand}>
              <div class="logoWrap" style={styles.logoWrap}>
                <div class="glowOuter" style={styles.glowOuter} />
                <div class="glowInner" style={styles.glowInner} />
                <img class="logo" src={PICTURES.logo} alt="" style={styles.logo} />
              </div>
              <div class="title" style={styles.title}>
                Rabenwort 2.0
              </div>
              <div class="subtitle" style={styles.subtitle}>
                Wikinger-Edition – Runen • Holz • Metall • Feuer
              </div>
            </div>
            <WoodCard name="card" style={styles.card}>
              <div class="noticeTitle" style={styles.noticeTitle}>
                Kostenloser Download
              </div>
              {MENU.map((item) => (
                <RuneButton key={item.path} title={item.title} onPress={() => push(item.path)} />
              ))}
              <div class="player" style={styles.player}>
                Es spielt:{' '}
                <span class="playerName" style={styles.playerName}>
                  {player == null ? '…' : shownPlayerName(player)}
                </span>
              </div>
              <RuneButton title="👤 Wer spielt?" onPress={() => push(pathOf('players'))} />
            </WoodCard>
            <div class="footerBlock" style={styles.footerBlock}>
              <div class="sep" style={styles.sep}>
                —
              </div>
              <div class="footer" style={styles.footer}>
                {copyrightLine(new Date().getFullYear())}
              </div>
              <Touchable
                name="footer link"
                onPress={() => openLink(WEBSITE_URL)}
                style={{ ...styles.footer, ...styles.link }}
              >
                {WEBSITE_SHORT}
              </Touchable>
            </div>
          </div>
        </div>
      </div>
    </div>
  );
}
