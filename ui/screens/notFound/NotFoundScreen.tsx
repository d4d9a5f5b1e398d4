import { Touchable } from '../../components/Touchable';
import { CENTERED_MESSAGE_SCREEN, COLORS } from '../../theme/theme';

const styles = {
  screen: { ...CENTERED_MESSAGE_SCREEN, gap: 10 },
  title: { color: COLORS.light, fontSize: 20, fontWeight: 800 },
  text: { color: COLORS.legalText },
  link: { color: COLORS.gold, textDecoration: 'underline' },
} as const;

/** Shown for an address that names no screen of the game. */
export function NotFoundScreen({ path, onHome }: { path: string; onHome: () => void }) {
  return (
    <div class="screen not-found" style={styles.screen}>
      <div class="title" style={styles.title}>
        Seite nicht gefunden
      </div>
      <div class="text" style={styles.text}>
        Unter „{path}“ gibt es in diesem Spiel nichts.
      </div>
      <Touchable name="link" onPress={onHome} style={styles.link}>
        Zur Startseite
      </Touchable>
    </div>
  );
}
