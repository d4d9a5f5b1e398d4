import { Component, type ComponentChildren } from 'preact';
import { RuneButton } from '../components/RuneButton';
import { CENTERED_MESSAGE_SCREEN, COLORS } from '../theme/theme';

interface Props {
  onHome: () => void;
  children?: ComponentChildren;
}

interface State {
  failed: boolean;
}

const styles = {
  screen: { ...CENTERED_MESSAGE_SCREEN, gap: 8 },
  title: { color: COLORS.light, fontSize: 22, fontWeight: 900 },
  text: { color: COLORS.noticeText, fontSize: 14, maxWidth: 420, marginBottom: 10 },
} as const;

/** Keeps a screen that fails while drawing from blanking the whole window. */
export class ScreenErrorBoundary extends Component<Props, State> {
  override state: State = { failed: false };

  static override getDerivedStateFromError(): State {
    return { failed: true };
  }

  override render({ onHome, children }: Props, { failed }: State) {
    if (!failed) return children;
    return (
      <div class="screen-error" role="alert" style={styles.screen}>
        <div class="title" style={styles.title}>
          Hoppla, hier ist etwas schiefgegangen.
        </div>
        <div class="text" style={styles.text}>
          Diese Seite konnte nicht angezeigt werden. Deine Highscores und Einstellungen sind davon nicht betroffen.
        </div>
        <RuneButton title="Zur Startseite" onPress={onHome} />
      </div>
    );
  }
}
