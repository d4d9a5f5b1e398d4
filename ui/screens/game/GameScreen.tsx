import { useEffect, useReducer, useRef, useState } from 'preact/hooks';
import { SOUND_FILES } from '../../sound/soundFiles';
import { announcement } from './announcement';
import { FigureCard } from './FigureCard';
import { GameController, type EndResult } from './GameController';
import { Keyboard } from './Keyboard';
import { PromptCard } from './PromptCard';
import { ResultOverlay } from './ResultOverlay';
import { GameChoicesCard } from './GameChoicesCard';
import { useAnswerInView } from './useAnswerInView';
import { useGameKeys } from './useGameKeys';
import { MessageBox } from '../../components/MessageBox';
import { SCORE_NOT_SAVED, SCORE_NOT_SAVED_NAME_TOO_LONG, type Message } from '../../messages/storageMessages';
import { useNavigation, useScreenActive } from '../../navigation/NavigationContext';
import { createSoundPlayer } from '../../sound/soundPlayer';
import { COLORS, SCROLLING_SCREEN, type StyleRecord } from '../../theme/theme';

const styles = {
  screen: SCROLLING_SCREEN,
  content: { minHeight: '100%', backgroundColor: COLORS.ground, display: 'flex', flexDirection: 'column' },
  playBlock: { position: 'relative', padding: 12, display: 'flex', flexDirection: 'column', gap: 12 },
  spacer: { position: 'relative', height: 14 },
  footer: { position: 'relative', color: COLORS.light, fontSize: 12, textAlign: 'center', opacity: 0.7 },
  liveRegion: {
    position: 'absolute',
    width: 1,
    height: 1,
    overflow: 'hidden',
    clipPath: 'inset(50%)',
    whiteSpace: 'nowrap',
  },
} satisfies StyleRecord;

const REFUSALS: Record<EndResult, Message | null> = {
  recorded: null,
  refused: SCORE_NOT_SAVED,
  nameTooLong: SCORE_NOT_SAVED_NAME_TOO_LONG,
};

/** The game: settings, prompt, figure, keyboard and the verdict of each round. */
export default function GameScreen() {
  const { push } = useNavigation();
  const active = useScreenActive();
  const [, redraw] = useReducer<number, void>((n) => n + 1, 0);
  const [game] = useState(
    () =>
      new GameController({
        sounds: createSoundPlayer(SOUND_FILES),
        navigate: (path) => push(path),
        now: () => new Date(),
        changed: redraw,
      }),
  );

  useEffect(() => {
    void game.open();
    return () => game.close();
  }, [game]);
  const [refusal, setRefusal] = useState<Message | null>(null);
  useGameKeys(game, active && refusal === null);

  const { state } = game;
  const { round } = state;
  const screen = useRef<HTMLDivElement>(null);
  useAnswerInView(screen, round, active);
  return (
    <div ref={screen} class="screen game" style={styles.screen}>
      <div class="content" style={styles.content}>
        <GameChoicesCard
          settings={state.settings}
          ownCategories={game.ownCategories}
          soundOn={game.soundOn}
          onChoose={(selection) => void game.choose(selection)}
          onToggleSound={() => game.toggleSound()}
        />
        <div class="playBlock" style={styles.playBlock}>
          <PromptCard prompt={round.prompt} />
          <FigureCard state={state} onHint={() => game.hint()} onNewRound={() => game.newRound()} onEnd={() => void game.end().then((result) => setRefusal(REFUSALS[result]))} />
          <Keyboard round={round} onLetter={(letter) => game.guess(letter)} />
          {round.outcome && <ResultOverlay round={round} onNext={() => game.newRound()} />}
          <div class="spacer" style={styles.spacer} />
          <div class="footer" style={styles.footer}>
            Tippe die Buchstaben auch auf deiner Tastatur – nach dem Rundenende geht es mit Enter weiter.
          </div>
        </div>
        <div class="liveRegion" role="status" aria-live="polite" style={styles.liveRegion}>
          {announcement(state)}
        </div>
      </div>
      {refusal && <MessageBox {...refusal} onClose={() => setRefusal(null)} />}
    </div>
  );
}
