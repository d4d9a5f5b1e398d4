// What the game screen does with its game: the opening, the selections, the rounds, the
// keys and the end of a game. Free of drawing, so every sequence can be run in a test.
import {
  afterRound,
  ALL_CATEGORIES_CHOICE,
  ALL_DIRECTIONS,
  createGame,
  DEFAULT_SETTINGS,
  duePairs,
  endGame,
  failLimit,
  guessLetter,
  LETTERS,
  LISTENING,
  nextDue,
  playablePairs,
  ratingOf,
  REVIEW_CATEGORY,
  shortened,
  speaks,
  speaksByItself,
  startRound,
  startRoundOn,
  takeHint,
  toUpper,
  withOfferedChoices,
  type Cue,
  type Direction,
  type GameSettings,
  type GameState,
  type PairMemory,
  type RoundState,
} from '../../../rules';
import { finishGame, isStorageFull, loadGameSettings, loadProgress, loadWordLists, recordRound, saveGameSettings } from '../../../storage';
import { pathOf } from '../../navigation/routes';
import type { SoundPlayer } from '../../sound/soundPlayer';
import type { Speaker } from '../../speech/speaker';
import { englishSide, listeningProblem, promptSpeech, type Speech } from '../../speech/whatToSpeak';
import { nothingDueNotice, type DirectionDue } from './reviewNotice';

/** The settings member that keeps the category played before "Wiederholen" across restarts. */
export const CATEGORY_BEFORE_REVIEW = 'categoryBeforeReview';

/** The settings a selector row changes. */
export type Selection = Partial<Pick<GameSettings, 'direction' | 'category' | 'maxFails'>>;

/** The word at a round's end waits for the outcome's cue, which lasts up to 1.8 s. */
export const SPEECH_AFTER_CUE_MS = 1900;

export interface GameEnvironment {
  sounds: SoundPlayer;
  speech: Speaker;
  navigate(path: string): void;
  now(): Date;
  /** the game or the sound switch changed: draw again */
  changed(): void;
}

/** How ending a game went: filed, refused, or refused because the stored name fills the storage. */
export type EndResult = 'recorded' | 'refused' | 'nameTooLong';

/** What a key press means for the round as it stands, if anything. */
export type KeyAction = { kind: 'guess'; letter: string } | { kind: 'next' } | null;

export function keyAction(round: RoundState, key: string): KeyAction {
  if (round.outcome) return key === 'Enter' ? { kind: 'next' } : null;
  const letter = toUpper(key);
  return LETTERS.has(letter) ? { kind: 'guess', letter } : null;
}

export class GameController {
  readonly state: GameState = createGame({ ...DEFAULT_SETTINGS });
  private closed = false;
  /** what is remembered of every pair played, as last stored */
  private memories: PairMemory[] = [];
  private hinted = false;
  private recorded: RoundState | null = null;
  /** the last round whose end has been spoken, so that it is spoken once */
  private spokenEnd: RoundState | null = null;
  /** the category played before "Wiederholen", where play goes on when nothing is due */
  private playedCategory: string = ALL_CATEGORIES_CHOICE;
  /** why "Wiederholen" has nothing to play, while the player should know */
  reviewNotice: string | null = null;
  /** the store refused to keep what the last round taught */
  progressRefused = false;

  constructor(private readonly env: GameEnvironment) {}

  get soundOn(): boolean {
    return this.env.sounds.on;
  }

  /** Beside the built-in categories: the own lists, then "Wiederholen". */
  private get offeredCategories(): string[] {
    return [...this.ownCategories, REVIEW_CATEGORY];
  }

  /** The saved own lists, offered after the built-in categories. */
  get ownCategories(): string[] {
    return (this.state.ownLists ?? []).map((list) => list.name);
  }

  /**
   * Stored settings over the defaults, then the own lists, then the sounds, then the first
   * round. A stored choice the game does not offer (any more) counts as not stored.
   */
  async open(): Promise<void> {
    let loaded = this.state.settings;
    try {
      loaded = await loadGameSettings(this.state.settings);
    } catch {
      // an unreadable store leaves the defaults; the game is still playable
    }
    try {
      this.state.ownLists = await loadWordLists();
    } catch {
      // without its own lists the game plays the built-in ones
    }
    try {
      this.memories = await loadProgress();
    } catch {
      // without its memory "Wiederholen" has nothing due; the rest plays as ever
    }
    if (this.closed) return;
    this.state.settings = withOfferedChoices(loaded, this.offeredCategories);
    const before = loaded[CATEGORY_BEFORE_REVIEW];
    if (typeof before === 'string' && withOfferedChoices({ ...loaded, category: before }, this.ownCategories).category === before) {
      this.playedCategory = before;
    }
    this.env.changed();
    this.env.sounds.prepare();
    this.newRound();
  }

  /** The screen has gone: late answers of the store change nothing any more, and nothing is said. */
  close(): void {
    this.closed = true;
    this.env.speech.cancel();
  }

  /** Why "🎧 Hören" cannot be chosen now, or null when it can. */
  get listeningProblem(): string | null {
    return listeningProblem(this.state.settings, this.env.speech.canSpeak('en'));
  }

  /** What "🔊" beside the prompt says, where the prompt's language has a voice and speech is on. */
  get promptSpeech(): Speech | null {
    return this.spoken(promptSpeech(this.state.round, this.state.settings.direction));
  }

  /** What "🔊" on the result card says. */
  get englishSpeech(): Speech | null {
    return this.spoken(englishSide(this.state.round, this.state.settings.direction));
  }

  private spoken(speech: Speech | null): Speech | null {
    return speech && speaks(this.state.settings) && this.env.speech.canSpeak(speech.language) ? speech : null;
  }

  /**
   * Says what a "🔊" or "Noch einmal hören" asks for. Nothing is spoken while the sound is off,
   * so asking switches the sound on: the switch shows it, and the player can switch it off.
   */
  say(speech: Speech | null): void {
    if (!speech) return;
    if (!this.soundOn) this.env.sounds.toggle();
    this.env.speech.say(speech);
    this.env.changed();
  }

  /**
   * The choice is in force at once; a new round follows once it is stored. Only the chosen
   * member is written over what is stored then: another window may have saved a name since.
   * "Wiederholen" with nothing due is not taken: the player is told, and the round goes on.
   */
  async choose(selection: Selection): Promise<void> {
    if (selection.direction === LISTENING && this.listeningProblem !== null) return;
    const settings = { ...this.state.settings, ...selection };
    if (selection.category === REVIEW_CATEGORY && this.duePairs(settings.direction).length === 0) {
      this.reviewNotice = this.nothingDue(settings.direction, false);
      this.env.changed();
      return;
    }
    this.reviewNotice = null;
    this.state.settings = settings;
    this.env.changed();
    // where play goes on when "Wiederholen" runs out, also after a restart
    const kept = selection.category === REVIEW_CATEGORY ? { [CATEGORY_BEFORE_REVIEW]: this.playedCategory } : {};
    try {
      await saveGameSettings({ ...selection, ...kept }, (stored) => withOfferedChoices(stored, this.offeredCategories));
    } catch {
      return;
    }
    if (!this.closed) this.newRound();
  }

  /**
   * A new round of the chosen category; under "Wiederholen" the most overdue pair. When no
   * pair is due any more, play goes on in the category played before, and the player is told.
   */
  newRound(): void {
    const { settings } = this.state;
    this.hinted = false;
    this.env.speech.cancel();
    if (settings.category === REVIEW_CATEGORY) {
      const due = this.duePairs(settings.direction);
      if (due.length > 0) {
        startRoundOn(this.state, due[0]);
        this.roundStarted();
        return;
      }
      this.reviewNotice = this.nothingDue(settings.direction, true);
      settings.category = this.playedCategory;
    } else {
      this.playedCategory = settings.category;
    }
    startRound(this.state);
    this.roundStarted();
  }

  /** Listening, a new round's word is heard at once. */
  private roundStarted(): void {
    const { settings } = this.state;
    if (settings.direction === LISTENING && this.soundOn && speaksByItself(settings)) {
      const word = this.spoken(promptSpeech(this.state.round, settings.direction));
      if (word) this.env.speech.say(word);
    }
    this.env.changed();
  }

  guess(letter: string): void {
    this.play(guessLetter(this.state, letter));
  }

  hint(): void {
    const cues = takeHint(this.state);
    if (cues.length > 0) this.hinted = true;
    this.play(cues);
  }

  /** The player has read that the last round's learning was not kept. */
  dismissProgressRefusal(): void {
    this.progressRefused = false;
    this.env.changed();
  }

  /** Switched off, the game falls silent at once: what is being said stops too. */
  toggleSound(): void {
    this.env.sounds.toggle();
    if (!this.soundOn) this.env.speech.cancel();
    this.env.changed();
  }

  /**
   * Files the game's score under the stored name and opens the highscores over the game.
   * When the store refuses, nothing is filed, the game stays as it is, and the caller is told
   * why, so that the player can be; a later try starts afresh.
   */
  async end(): Promise<EndResult> {
    let storedName: string | undefined;
    try {
      await finishGame((name) => {
        storedName = name;
        return endGame(this.state, name, this.env.now());
      });
    } catch (error) {
      const nameTooLong = storedName !== undefined && shortened(storedName) !== storedName;
      return nameTooLong && isStorageFull(error) ? 'nameTooLong' : 'refused';
    }
    if (!this.closed) this.env.navigate(pathOf('highscore'));
    return 'recorded';
  }

  /** Acts on a key of the physical keyboard; true when its default action is to be suppressed. */
  handleKey(key: string): boolean {
    const action = keyAction(this.state.round, key);
    if (!action) return false;
    if (action.kind === 'next') this.newRound();
    else this.guess(action.letter);
    return true;
  }

  private play(cues: Cue[]): void {
    for (const cue of cues) this.env.sounds.play(cue);
    this.rememberFinishedRound();
    this.sayFinishedRound();
    this.env.changed();
  }

  /** A round that has just ended says its English word once, after the outcome's cue. */
  private sayFinishedRound(): void {
    const { round, settings } = this.state;
    if (!round.outcome || this.spokenEnd === round) return;
    this.spokenEnd = round;
    if (!this.soundOn || !speaksByItself(settings)) return;
    const word = this.englishSpeech;
    if (word) this.env.speech.say(word, SPEECH_AFTER_CUE_MS);
  }

  private duePairs(direction: string): PairMemory[] {
    return duePairs(this.memories, direction, this.env.now(), playablePairs(this.state.ownLists ?? []));
  }

  private nothingDue(direction: string, fellBack: boolean): string {
    const playable = playablePairs(this.state.ownLists ?? []);
    const now = this.env.now();
    const dueIn = (towards: string): DirectionDue => ({
      direction: towards,
      due: duePairs(this.memories, towards, now, playable).length,
      next: nextDue(this.memories, towards, playable),
    });
    const other = ALL_DIRECTIONS.includes(direction as Direction) ? ALL_DIRECTIONS.find((towards) => towards !== direction)! : null;
    return nothingDueNotice(dueIn(direction), other && dueIn(other), now, fellBack ? this.playedCategory : null);
  }

  /** A round that has just ended, won or lost, updates what is remembered of its pair. */
  private rememberFinishedRound(): void {
    const { round, settings } = this.state;
    if (!round.outcome || !round.origin || this.recorded === round) return;
    this.recorded = round;
    if (!ALL_DIRECTIONS.includes(settings.direction as Direction)) return;
    const rating = ratingOf(round.outcome, round.fails, failLimit(settings), this.hinted)!;
    const now = this.env.now();
    // known at once, so "Wiederholen" offers a lost pair as soon as its round ends
    this.memories = afterRound(this.memories, round.origin, settings.direction as Direction, rating, now);
    recordRound(round.origin, settings.direction as Direction, rating, now).then(
      (memories) => {
        this.memories = memories;
      },
      () => {
        if (this.closed) return;
        this.progressRefused = true;
        this.env.changed();
      },
    );
  }
}
