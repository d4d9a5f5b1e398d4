// What the game screen does with its game: the opening, the selections, the rounds, the
// keys and the end of a game. Free of drawing, so every sequence can be run in a test.
import {
  createGame,
  DEFAULT_SETTINGS,
  endGame,
  guessLetter,
  LETTERS,
  shortened,
  startRound,
  takeHint,
  toUpper,
  withOfferedChoices,
  type Cue,
  type GameSettings,
  type GameState,
  type RoundState,
} from '../../../rules';
import { finishGame, isStorageFull, loadGameSettings, loadWordLists, saveGameSettings } from '../../../storage';
import { pathOf } from '../../navigation/routes';
import type { SoundPlayer } from '../../sound/soundPlayer';

/** The settings a selector row changes. */
export type Selection = Partial<Pick<GameSettings, 'direction' | 'category' | 'maxFails'>>;

export interface GameEnvironment {
  sounds: SoundPlayer;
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

  constructor(private readonly env: GameEnvironment) {}

  get soundOn(): boolean {
    return this.env.sounds.on;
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
    if (this.closed) return;
    this.state.settings = withOfferedChoices(loaded, this.ownCategories);
    this.env.changed();
    this.env.sounds.prepare();
    this.newRound();
  }

  /** The screen has gone: late answers of the store change nothing any more. */
  close(): void {
    this.closed = true;
  }

  /**
   * The choice is in force at once; a new round follows once it is stored. Only the chosen
   * member is written over what is stored then: another window may have saved a name since.
   */
  async choose(selection: Selection): Promise<void> {
    this.state.settings = { ...this.state.settings, ...selection };
    this.env.changed();
    try {
      await saveGameSettings(selection, (stored) => withOfferedChoices(stored, this.ownCategories));
    } catch {
      return;
    }
    if (!this.closed) this.newRound();
  }

  newRound(): void {
    startRound(this.state);
    this.env.changed();
  }

  guess(letter: string): void {
    this.play(guessLetter(this.state, letter));
  }

  hint(): void {
    this.play(takeHint(this.state));
  }

  toggleSound(): void {
    this.env.sounds.toggle();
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
    this.env.changed();
  }
}
