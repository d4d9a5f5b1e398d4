import { afterEach, describe, expect, it } from 'vitest';
import { createGame, endGame, failLimit, guessLetter, maskedWord, startRound, takeHint } from './engine';
import { setRandomSource } from './random';
import { drawFor, fixDraws, startOn } from './testkit';
import type { Cue, GameSettings, GameState, Outcome } from './types';
import { DEFAULT_SETTINGS } from './gameChoices';

afterEach(() => setRandomSource());

/** A letter to guess, or a hint with the draw for its position (null: no draw expected). */
type Move = string | { hint: number | null };

interface Scenario {
  name: string;
  /** the answer to play on; "—" plays on a category the table does not hold */
  answer: string;
  settings?: Partial<GameSettings>;
  score?: number;
  moves: [Move, Cue[]][];
  end: { masked: string; fails: number; outcome: Outcome | null; score: number; guessed?: string[] };
}

function begin({ answer, settings = {}, score = 0 }: Scenario): GameState {
  let state: GameState;
  if (answer === '—') {
    state = createGame({ ...DEFAULT_SETTINGS, ...settings, category: 'Haustiere' });
    fixDraws(0.5);
    startRound(state);
  } else {
    state = startOn(answer, settings);
  }
  state.score = score;
  return state;
}

function play(state: GameState, move: Move): Cue[] {
  if (typeof move === 'string') return guessLetter(state, move);
  fixDraws(...(move.hint === null ? [] : [move.hint]));
  return takeHint(state);
}

const wrong = (letter: string): [Move, Cue[]] => [letter, ['wrong']];
const right = (letter: string): [Move, Cue[]] => [letter, ['correct']];

const SCENARIOS: Scenario[] = [
  {
    name: 'one guess shows a repeated letter everywhere and is kept once',
    answer: 'Baby',
    moves: [right('b'), ['B', []]],
    end: { masked: 'B _ B _', fails: 0, outcome: null, score: 0, guessed: ['B'] },
  },
  {
    name: 'lower and upper case are the same guess; the second is ignored without a mistake',
    answer: 'Baby',
    moves: [right('a'), ['A', []], wrong('X'), ['x', []]],
    end: { masked: '_ A _ _', fails: 1, outcome: null, score: 0, guessed: ['A', 'X'] },
  },
  {
    name: 'umlauts are letters of their own',
    answer: 'nächster',
    moves: [wrong('a'), right('ä')],
    end: { masked: '_ Ä _ _ _ _ _ _', fails: 1, outcome: null, score: 0, guessed: ['A', 'Ä'] },
  },
  {
    name: 'ß is one letter and never becomes SS',
    answer: 'heiß',
    moves: [wrong('s'), ['SS', []], right('ß')],
    end: { masked: '_ _ _ ß', fails: 1, outcome: null, score: 0, guessed: ['S', 'ß'] },
  },
  {
    name: 'input outside the letter set is ignored without a cue',
    answer: 'warum ?',
    moves: [['?', []], [' ', []], ['1', []], ['ab', []], ['', []], ['—', []], ['é', []]],
    end: { masked: '_ _ _ _ _   ?', fails: 0, outcome: null, score: 0, guessed: [] },
  },
  {
    name: 'spaces and punctuation are shown from the start; the last letter wins, later moves change nothing',
    answer: 'geht´s dir gut ?',
    score: 200,
    moves: [
      ...[...'gehtsdir'].map(right),
      ['u', ['correct', 'win']],
      ['x', []],
      [{ hint: null }, []],
    ],
    end: { masked: 'G E H T ´ S   D I R   G U T   ?', fails: 0, outcome: 'win', score: 300 },
  },
  {
    name: 'a trailing space is a fixed last position',
    answer: 'hinausrennen ',
    moves: [...[...'hinausr'].map(right), ['e', ['correct', 'win']]],
    end: { masked: 'H I N A U S R E N N E N  ', fails: 0, outcome: 'win', score: 100 },
  },
  {
    name: 'with maxFails 2 the second mistake loses; later moves change nothing',
    answer: 'Baby',
    settings: { maxFails: 2 },
    moves: [wrong('x'), ['q', ['wrong', 'lose']], ['b', []], [{ hint: null }, []]],
    end: { masked: '_ _ _ _', fails: 2, outcome: 'lose', score: 0 },
  },
  {
    name: 'with maxFails 0 the sixth mistake loses',
    answer: 'Baby',
    settings: { maxFails: 0 },
    score: 1200,
    moves: [...[...'cdefg'].map(wrong), ['h', ['wrong', 'lose']]],
    end: { masked: '_ _ _ _', fails: 6, outcome: 'lose', score: 700 },
  },
  {
    name: 'with maxFails missing the sixth mistake loses, and the score stops at 0',
    answer: 'Baby',
    settings: { maxFails: undefined },
    score: 300,
    moves: [...[...'cdefg'].map(wrong), ['h', ['wrong', 'lose']]],
    end: { masked: '_ _ _ _', fails: 6, outcome: 'lose', score: 0 },
  },
  {
    name: 'a hint picks a hidden position, shows all of its letter and costs one life',
    answer: 'Baby',
    moves: [[{ hint: drawFor(2, 4) }, ['correct']], [{ hint: drawFor(1, 2) }, ['correct']]],
    end: { masked: 'B _ B Y', fails: 2, outcome: null, score: 0, guessed: ['B', 'Y'] },
  },
  {
    name: 'a hint on the last letter with one life left wins, then loses: max(0, s − 400)',
    answer: 'Baby',
    settings: { maxFails: 2 },
    score: 1200,
    moves: [right('b'), right('a'), wrong('x'), [{ hint: 0 }, ['correct', 'win', 'lose']]],
    end: { masked: 'B A B Y', fails: 2, outcome: 'lose', score: 800 },
  },
  {
    name: 'the same hint at score 300 leaves 0',
    answer: 'Baby',
    settings: { maxFails: 2 },
    score: 300,
    moves: [right('b'), right('a'), wrong('x'), [{ hint: 0 }, ['correct', 'win', 'lose']]],
    end: { masked: 'B A B Y', fails: 2, outcome: 'lose', score: 0 },
  },
  {
    name: 'a hint on the last letter with lives to spare wins and still counts a mistake',
    answer: 'Baby',
    settings: { maxFails: 3 },
    moves: [right('b'), wrong('x'), right('a'), [{ hint: 0.99 }, ['correct', 'win']]],
    end: { masked: 'B A B Y', fails: 2, outcome: 'win', score: 100 },
  },
  {
    name: 'a hint that reaches the fail limit loses even with letters left',
    answer: 'Baby',
    settings: { maxFails: 2 },
    moves: [wrong('x'), [{ hint: drawFor(1, 4) }, ['correct', 'lose']]],
    end: { masked: '_ A _ _', fails: 2, outcome: 'lose', score: 0 },
  },
  {
    name: 'the empty pool "—" is never won: every letter is a mistake and hints do nothing',
    answer: '—',
    settings: { maxFails: 2 },
    moves: [[{ hint: null }, []], wrong('a'), ['—', []], ['e', ['wrong', 'lose']]],
    end: { masked: '—', fails: 2, outcome: 'lose', score: 0, guessed: ['A', 'E'] },
  },
];

describe('a round', () => {
  it.each(SCENARIOS)('$name', (scenario) => {
    const state = begin(scenario);
    const cues = scenario.moves.map(([move]) => play(state, move));
    expect(cues).toEqual(scenario.moves.map(([, expected]) => expected));
    const { masked, guessed, ...rest } = scenario.end;
    expect({ masked: maskedWord(state.round), fails: state.round.fails, outcome: state.round.outcome, score: state.score })
      .toEqual({ masked, ...rest });
    if (guessed) expect(state.round.guessed).toEqual(guessed);
  });
});

describe('startRound', () => {
  it('draws from every category for "Alle" in the settings\' direction', () => {
    const state = createGame({ ...DEFAULT_SETTINGS, direction: 'DE→EN', category: 'Alle' });
    fixDraws(drawFor(577, 578));
    startRound(state);
    expect(state.round).toEqual({
      prompt: 'Mantel',
      answer: 'coat',
      upperAnswer: 'COAT',
      revealed: [false, false, false, false],
      guessed: [],
      fails: 0,
      outcome: null,
    });
  });

  it('in the middle of a round keeps the score and drops the round', () => {
    const state = startOn('Baby');
    state.score = 400;
    guessLetter(state, 'b');
    guessLetter(state, 'x');
    fixDraws(drawFor(5, 11)); // "Mutter" in "Famile"
    startRound(state);
    expect(state.score).toBe(400);
    expect(state.round).toMatchObject({ answer: 'Mutter', guessed: [], fails: 0, outcome: null });
    expect(maskedWord(state.round)).toBe('_ _ _ _ _ _');
  });
});

describe('failLimit', () => {
  it.each([
    [2, 2],
    [7, 7],
    [0, 6],
    [undefined, 6],
    [Number.NaN, 6],
    ['3', 6],
  ])('maxFails %j gives %i', (maxFails, limit) => {
    expect(failLimit({ ...DEFAULT_SETTINGS, maxFails: maxFails as number })).toBe(limit);
  });
});

describe('createGame', () => {
  it('starts at score 0 with an empty round and its own copy of the settings', () => {
    const settings = { ...DEFAULT_SETTINGS, maxFails: 4, theme: 'dunkel' };
    const state = createGame(settings);
    state.settings.maxFails = 5;
    expect(settings.maxFails).toBe(4);
    expect(state.settings.theme).toBe('dunkel');
    expect(state.score).toBe(0);
    expect(state.round).toMatchObject({ prompt: '', answer: '', outcome: null, fails: 0 });
    expect(maskedWord(state.round)).toBe('');
  });
});

describe('endGame', () => {
  const game = (): GameState => {
    const state = startOn('Baby', { name: 'Kopie', direction: 'EN→DE', maxFails: 3 });
    state.score = 1300;
    guessLetter(state, 'b');
    return state;
  };

  it.each([
    { storedName: 'Astrid', now: '2024-03-10T12:00:00Z', name: 'Astrid', date: '2024-03-10' },
    { storedName: undefined, now: '2024-03-09T23:30:00-02:00', name: 'Unbekannt', date: '2024-03-10' },
    { storedName: '', now: '2025-01-01T00:59:59+01:00', name: 'Unbekannt', date: '2024-12-31' },
    { storedName: null, now: '0999-07-04T08:00:00Z', name: 'Unbekannt', date: '0999-07-04' },
    { storedName: 'A'.repeat(4_000_000), now: '2024-03-10T12:00:00Z', name: `${'A'.repeat(99)}…`, date: '2024-03-10' },
  ])('stored name $storedName at $now', ({ storedName, now, name, date }) => {
    const state = game();
    const before = structuredClone(state);
    const entry = endGame(state, storedName, new Date(now));
    expect(entry).toEqual({ name, score: 1300, date, direction: 'EN→DE', category: 'Famile' });
    expect(state).toEqual(before);
  });

  it('leaves the round running', () => {
    const state = game();
    endGame(state, 'Astrid', new Date());
    expect(guessLetter(state, 'a')).toEqual(['correct']);
    expect(endGame(state, 'Astrid', new Date('2024-03-10T00:00:00Z')).score).toBe(1300);
  });
});
