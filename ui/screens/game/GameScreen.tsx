import { useEffect, useLayoutEffect, useReducer, useRef, useState } from 'preact/hooks';
import { LISTENING } from '../../../rules';
import { SOUND_FILES } from '../../sound/soundFiles';
import { announcement } from './announcement';
import { FigureCard } from './FigureCard';
import { FooterSlot } from './FooterSlot';
import { GameActions } from './GameActions';
import { GameController, type EndResult } from './GameController';
import GAME_LAYOUT_CSS from './gameLayout.css?inline';
import { Keyboard } from './Keyboard';
import { PromptCard } from './PromptCard';
import { ResultDimmer, ResultOverlay } from './ResultOverlay';
import { GameChoicesCard } from './GameChoicesCard';
import { useGameKeys } from './useGameKeys';
import { useRoundFits } from './useRoundFits';
import { useVerdictShown } from './useVerdictShown';
import { LiveRegion } from '../../components/LiveRegion';
import { useShownWhole } from '../../components/useShownWhole';
import { useRoundSizes, useWideLayout } from './useWideLayout';
import { DEFAULT_FIGURE_SIZE } from './figure/vikingFigureGeometry';
import { MessageBox } from '../../components/MessageBox';
import { PROGRESS_NOT_SAVED, SCORE_NOT_SAVED, SCORE_NOT_SAVED_NAME_TOO_LONG, type Message } from '../../messages/storageMessages';
import { useNavigation, useScreenActive } from '../../navigation/NavigationContext';
import { createSoundPlayer } from '../../sound/soundPlayer';
import { sharedSpeaker } from '../../speech/speaker';
import { COLORS, SCROLLING_SCREEN, type StyleRecord } from '../../theme/theme';

const styles = {
  screen: SCROLLING_SCREEN,
  content: { minHeight: '100%', backgroundColor: COLORS.ground, display: 'flex', flexDirection: 'column' },
  playBlock: { position: 'relative', padding: 12, display: 'flex', flexDirection: 'column', gap: 12 },
  // two columns: prompt and figure; choices, keyboard and actions beside them
  playBlockWide: {
    position: 'relative',
    padding: 12,
    display: 'flex',
    flexDirection: 'row',
    columnGap: 'var(--column-gap)',
    alignItems: 'flex-start',
  },
  column: { display: 'flex', flexDirection: 'column', gap: 12, minWidth: 0 },
  // the keys (and beside the figure the actions): where the result card stands
  keyArea: { position: 'relative', display: 'flex', flexDirection: 'column', gap: 12 },
  spacer: { position: 'relative', height: 14 },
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

/**
 * The game: settings, prompt, figure, keyboard and the verdict of each round. In a window tall
 * enough everything stands in one column; in a lower one in two, so that a whole round is in
 * sight without scrolling. Nothing scrolls by itself.
 */
export default function GameScreen() {
  const { push } = useNavigation();
  const active = useScreenActive();
  const wide = useWideLayout();
  const [, redraw] = useReducer<number, void>((n) => n + 1, 0);
  const [game] = useState(
    () =>
      new GameController({
        sounds: createSoundPlayer(SOUND_FILES),
        speech: sharedSpeaker(),
        navigate: (path) => push(path),
        now: () => new Date(),
        changed: redraw,
      }),
  );

  // opened in the commit itself: the screen stays hidden until the round is there
  useLayoutEffect(() => {
    void game.open();
    // voices often arrive after the page has started
    const stopWatching = sharedSpeaker().watchVoices(redraw);
    return () => {
      stopWatching();
      game.close();
    };
  }, [game]);
  // a screen laid over the game hears nothing of it
  useEffect(() => {
    if (!active) sharedSpeaker().cancel();
  }, [active]);
  const [refusal, setRefusal] = useState<Message | null>(null);
  const screen = useRef<HTMLDivElement>(null);
  useGameKeys(game, active && refusal === null && !game.progressRefused, screen);
  const sizes = useRoundSizes(wide);
  const figureSize = sizes.figure;
  // prompt and answer grow with the figure, by half at most
  useRoundFits(screen, game.state.round.prompt, game.state.round.upperAnswer, Math.min(1.5, figureSize / DEFAULT_FIGURE_SIZE));
  const shown = useShownWhole(screen, game.state.round.upperAnswer !== '');
  const contentStyle = shown ? styles.content : { ...styles.content, visibility: 'hidden' as const };

  const { state } = game;
  const { round } = state;
  const verdictShown = useVerdictShown(round);
  const choices = (
    <GameChoicesCard
      settings={state.settings}
      ownCategories={game.ownCategories}
      soundOn={game.soundOn}
      listeningProblem={game.listeningProblem}
      onChoose={(selection) => void game.choose(selection)}
      onToggleSound={() => game.toggleSound()}
    />
  );
  const actions = (
    <GameActions
      onHint={() => game.hint()}
      onNewRound={() => game.newRound()}
      onEnd={() => void game.end().then((result) => setRefusal(REFUSALS[result]))}
    />
  );
  const promptSpeech = game.promptSpeech;
  const englishSpeech = game.englishSpeech;
  const prompt = (
    <PromptCard
      prompt={round.prompt}
      listening={state.settings.direction === LISTENING}
      listeningProblem={game.listeningProblem}
      onSpeak={promptSpeech && (() => game.say(promptSpeech))}
    />
  );
  const keyboard = <Keyboard round={round} over={verdictShown} keySize={sizes.key} onLetter={(letter) => game.guess(letter)} />;
  const overlay = verdictShown && (
    <ResultOverlay round={round} onNext={() => game.newRound()} onSpeak={englishSpeech && (() => game.say(englishSpeech))} />
  );
  const dimmer = verdictShown && <ResultDimmer />;
  const footer = <FooterSlot notice={game.reviewNotice} />;
  return (
    <div ref={screen} class={wide ? 'screen game wide' : 'screen game'} style={styles.screen}>
      <style>{GAME_LAYOUT_CSS}</style>
      {wide ? (
        <div class="content" style={contentStyle}>
          <div class="playBlock" style={styles.playBlockWide}>
            <div class="column mainColumn" style={styles.column}>
              {prompt}
              <FigureCard state={state} figureSize={figureSize} />
            </div>
            <div class="column sideColumn" style={styles.column}>
              {choices}
              <div class="keyArea" style={styles.keyArea}>
                {keyboard}
                {actions}
                {overlay}
              </div>
              {footer}
            </div>
            {dimmer}
          </div>
        </div>
      ) : (
        <div class="content" style={contentStyle}>
          {choices}
          <div class="playBlock" style={styles.playBlock}>
            {prompt}
            <FigureCard state={state}>{actions}</FigureCard>
            <div class="keyArea" style={styles.keyArea}>
              {keyboard}
              {overlay}
            </div>
            {dimmer}
            <div class="spacer" style={styles.spacer} />
            {footer}
          </div>
        </div>
      )}
      {/* the verdict is told once it is drawn */}
      <LiveRegion text={round.outcome && !verdictShown ? null : announcement(state)} style={styles.liveRegion} />
      {refusal && <MessageBox {...refusal} onClose={() => setRefusal(null)} />}
      {/* over the verdict, whose way on then keeps the focus when the box goes */}
      {game.progressRefused && (round.outcome === null || verdictShown) && (
        <MessageBox {...PROGRESS_NOT_SAVED} onClose={() => game.dismissProgressRefusal()} />
      )}
    </div>
  );
}
