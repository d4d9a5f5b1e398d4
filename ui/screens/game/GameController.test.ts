import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createGame, setRandomSource, type Cue } from '../../../rules';
import { savePlayerName, setStore } from '../../../storage';
import { createMemoryStore, type MemoryStore } from '../../../storage/testing/memoryStore';
import type { SoundPlayer } from '../../sound/soundPlayer';
import type { Speaker } from '../../speech/speaker';
import { GameController, keyAction, SPEECH_AFTER_CUE_MS } from './GameController';

// Every draw takes the first entry of its pool: "das Buch" – "book" for "Alle".
beforeEach(() => setRandomSource(() => 0));
afterEach(() => setRandomSource());

function fakeSounds() {
  const log: string[] = [];
  let on = false;
  const sounds: SoundPlayer = {
    get on() {
      return on;
    },
    prepare: () => log.push('prepare'),
    play: (cue: Cue) => log.push(cue),
    toggle: () => {
      on = !on;
    },
  };
  return { sounds, log };
}

/** A speaker with voices for `languages` that notes what it is asked: "en book", "en book after 1900", "cancel". */
function fakeSpeech(languages: string[]) {
  const said: string[] = [];
  const speech: Speaker = {
    canSpeak: (language) => languages.includes(language),
    say: ({ text, language }, delayMs = 0) => {
      if (!languages.includes(language)) return false;
      said.push(`${language} ${text}${delayMs > 0 ? ` after ${delayMs}` : ''}`);
      return true;
    },
    cancel: () => said.push('cancel'),
    watchVoices: () => () => undefined,
  };
  return { speech, said };
}

function setUp(store: MemoryStore = createMemoryStore(), now = () => new Date('2024-03-01T23:30:00-02:00'), voices = ['en']) {
  setStore(store);
  const { sounds, log } = fakeSounds();
  const { speech, said } = fakeSpeech(voices);
  const visits: string[] = [];
  let redraws = 0;
  const game = new GameController({
    sounds,
    speech,
    navigate: (path) => visits.push(path),
    now,
    changed: () => redraws++,
  });
  return { game, store, sounds: log, said, visits, redraws: () => redraws };
}

const stored = (settings: object) => createMemoryStore({ initial: { rw2_settings: JSON.stringify(settings) } });
const type = (game: GameController, letters: string) => [...letters].map((c) => game.handleKey(c));

describe('keys', () => {
  const playing = createGame().round;
  const over = { ...playing, outcome: 'win' as const };
  it.each([
    ['a', playing, { kind: 'guess', letter: 'A' }],
    ['A', playing, { kind: 'guess', letter: 'A' }],
    ['ä', playing, { kind: 'guess', letter: 'Ä' }],
    ['ß', playing, { kind: 'guess', letter: 'ß' }],
    ['1', playing, null],
    ['-', playing, null],
    ['Enter', playing, null],
    ['Shift', playing, null],
    ['Enter', over, { kind: 'next' }],
    ['a', over, null],
  ])('%s → %o', (key, round, action) => {
    expect(keyAction(round, key)).toEqual(action);
  });
});

describe('opening', () => {
  it('lays the stored settings over the defaults, prepares the sounds, then starts the first round', async () => {
    const { game, sounds } = setUp(stored({ name: 'Ole', direction: 'EN→DE', category: 'Tiere', maxFails: 3 }));
    const opening = game.open();
    expect(game.state.round.prompt).toBe('');
    await opening;
    expect(game.state.settings).toEqual({ name: 'Ole', direction: 'EN→DE', category: 'Tiere', maxFails: 3 });
    expect(sounds).toEqual(['prepare']);
    expect(game.state.round).toMatchObject({ prompt: 'cat', answer: 'die Katze', fails: 0, outcome: null });
    expect(game.soundOn).toBe(false);
  });

  it('plays with the defaults when nothing is stored or the store cannot be read', async () => {
    for (const store of [createMemoryStore(), createMemoryStore({ fail: ['get'] })]) {
      const { game } = setUp(store);
      await game.open();
      expect(game.state.settings).toEqual({ name: '', direction: 'DE→EN', category: 'Alle', maxFails: 6 });
      expect(game.state.round.answer).toBe('book');
    }
  });

  it('applies nothing once the screen has closed', async () => {
    const { game, sounds } = setUp(createMemoryStore({ initial: { rw2_settings: '{"maxFails":3}' }, latencyMs: 5 }));
    const opening = game.open();
    game.close();
    await opening;
    expect(game.state.settings.maxFails).toBe(6);
    expect(game.state.round.prompt).toBe('');
    expect(sounds).toEqual([]);
  });
});

describe('selection', () => {
  it('is in force at once, stores the whole record, then starts a new round keeping the score', async () => {
    const { game, store } = setUp(
      createMemoryStore({ initial: { rw2_settings: '{"name":"Ole","theme":"dark"}' }, latencyMs: 2 }),
    );
    await game.open();
    type(game, 'bok');
    expect(game.state.score).toBe(100);
    game.handleKey('x');

    const choosing = game.choose({ direction: 'EN→DE' });
    expect(game.state.settings.direction).toBe('EN→DE');
    expect(game.state.round.prompt).toBe('das Buch'); // the old round until the record is stored
    await choosing;
    expect(store.values.get('rw2_settings')).toBe(
      '{"name":"Ole","direction":"EN→DE","category":"Alle","maxFails":6,"theme":"dark"}',
    );
    expect(game.state.round).toMatchObject({ prompt: 'book', answer: 'das Buch', outcome: null, fails: 0 });
    expect(game.state.score).toBe(100);
  });

  it('writes only the chosen member over what is stored then: a name saved elsewhere meanwhile stays', async () => {
    const { game, store } = setUp(stored({ name: 'Alice', category: 'Tiere', theme: 'dark' }));
    await game.open();
    await savePlayerName('Bob');
    await game.choose({ maxFails: 4 });
    expect(store.values.get('rw2_settings')).toBe('{"name":"Bob","direction":"DE→EN","category":"Tiere","maxFails":4,"theme":"dark"}');
    await game.end();
    expect(JSON.parse(store.values.get('rw2_highscores')!)[0].name).toBe('Bob');
  });

  it('starts a new round when the highlighted value is chosen again', async () => {
    const { game, store } = setUp();
    await game.open();
    game.handleKey('x');
    expect(game.state.round.fails).toBe(1);
    await game.choose({ category: 'Alle' });
    expect(game.state.round.fails).toBe(0);
    expect(store.log.filter((op) => op.startsWith('set'))).toEqual(['set rw2_settings']);
  });

  it('keeps the choice but starts no round when the store refuses', async () => {
    const { game, store } = setUp(createMemoryStore({ fail: ['set'] }));
    await game.open();
    game.handleKey('x');
    await game.choose({ maxFails: 3 });
    expect(game.state.settings.maxFails).toBe(3);
    expect(game.state.round.fails).toBe(1);
    expect(store.values.has('rw2_settings')).toBe(false);
  });
});

describe('rounds', () => {
  it('hands every cue to the sound player in the order raised', async () => {
    const { game, sounds } = setUp(stored({ maxFails: 2 }));
    await game.open();
    type(game, 'xbo');
    game.hint(); // the last letter on the last life: won, then lost
    expect(sounds.slice(1)).toEqual(['wrong', 'correct', 'correct', 'correct', 'win', 'lose']);
    expect(game.state.round.outcome).toBe('lose');
    expect(game.state.score).toBe(0);
  });

  it('suppresses letters while playing and Enter after an outcome, which starts the next round', async () => {
    const { game } = setUp();
    await game.open();
    expect(game.handleKey('Enter')).toBe(false);
    expect(type(game, 'bok')).toEqual([true, true, true]);
    expect(game.state.round.outcome).toBe('win');
    expect(game.handleKey('a')).toBe(false);
    expect(game.handleKey('Enter')).toBe(true);
    expect(game.state.round).toMatchObject({ outcome: null, guessed: [] });
    expect(game.state.score).toBe(100);
  });

  it('switches sound without playing anything', async () => {
    const { game, sounds } = setUp();
    await game.open();
    game.toggleSound();
    expect(game.soundOn).toBe(true);
    expect(sounds).toEqual(['prepare']);
  });
});

describe('speech', () => {
  const spokenOnly = (said: string[]) => said.filter((line) => line !== 'cancel');

  it('says the English word once at a round\'s end, after its cue, only while the sound is on', async () => {
    const { game, said } = setUp(stored({ direction: 'EN→DE' }));
    await game.open();
    type(game, 'dasbuch');
    expect(game.state.round.outcome).toBe('win');
    expect(spokenOnly(said)).toEqual([]);
    game.toggleSound();
    game.newRound();
    type(game, 'dasbuch');
    game.hint();
    expect(spokenOnly(said)).toEqual([`en book after ${SPEECH_AFTER_CUE_MS}`]);
    // switching the sound off, a new round and leaving each silence what is said
    said.length = 0;
    game.toggleSound();
    game.toggleSound();
    game.newRound();
    game.close();
    expect(said).toEqual(['cancel', 'cancel', 'cancel']);
  });

  it('"🔊" says the prompt in its language where a voice speaks it, and switches the sound on to be heard', async () => {
    const english = setUp(stored({ direction: 'EN→DE' }));
    await english.game.open();
    expect(english.game.soundOn).toBe(false);
    english.game.say(english.game.promptSpeech);
    expect(english.game.soundOn).toBe(true);
    expect(spokenOnly(english.said)).toEqual(['en book']);

    const german = setUp(stored({ direction: 'DE→EN' }));
    await german.game.open();
    expect(german.game.promptSpeech).toBeNull();
    expect(german.game.englishSpeech).toEqual({ text: 'book', language: 'en' });
    const withGerman = setUp(stored({ direction: 'DE→EN' }), undefined, ['en', 'de']);
    await withGerman.game.open();
    expect(withGerman.game.promptSpeech).toEqual({ text: 'das Buch', language: 'de' });
  });

  it.each([
    ['"nur mit 🔊"', 'onPress', null, { text: 'book', language: 'en' }],
    ['"aus"', 'off', 'Aussprache ist aus', null],
  ])('with "Aussprache" %s nothing is said by itself', async (_, pronunciation, problem, onPress) => {
    const { game, said } = setUp(stored({ pronunciation }));
    await game.open();
    game.toggleSound();
    type(game, 'bok');
    expect(spokenOnly(said)).toEqual([]);
    expect(game.listeningProblem).toBe(problem);
    expect(game.englishSpeech).toEqual(onPress);
  });

  it('listening: the word is heard at each round\'s start, typed, filed and remembered as its own direction', async () => {
    const { game, said, store } = setUp();
    await game.open();
    game.toggleSound();
    await game.choose({ direction: '🎧 Hören' });
    expect(game.state.round).toMatchObject({ prompt: 'book', answer: 'book' });
    expect(spokenOnly(said)).toEqual(['en book']);
    type(game, 'bok');
    expect(game.state.score).toBe(100);
    await game.end();
    expect(JSON.parse(store.values.get('rw2_highscores')!)[0]).toMatchObject({ direction: '🎧 Hören' });
    expect(store.values.get('rw2_listening')).toContain('"Schule","das Buch","book",2');
    expect(store.values.has('rw2_progress')).toBe(false);
    game.handleKey('Enter');
    expect(spokenOnly(said).at(-1)).toBe('en book');
  });

  it('listening cannot be chosen without an English voice', async () => {
    const { game } = setUp(undefined, undefined, []);
    await game.open();
    expect(game.listeningProblem).toBe('keine englische Stimme');
    await game.choose({ direction: '🎧 Hören' });
    expect(game.state.settings.direction).toBe('DE→EN');
  });
});

describe('ending a game', () => {
  it('files the score under the stored name and opens the highscores over the untouched game', async () => {
    const { game, store, visits } = setUp(stored({ name: 'Ole' }));
    await game.open();
    type(game, 'bok');
    game.handleKey('Enter');
    type(game, 'b');
    const round = game.state.round;
    await game.end();
    await game.end();
    const entry = { name: 'Ole', score: 100, date: '2024-03-02', direction: 'DE→EN', category: 'Alle' };
    expect(JSON.parse(store.values.get('rw2_highscores')!)).toEqual([entry, entry]);
    expect(visits).toEqual(['/highscore', '/highscore']);
    expect(game.state.round).toBe(round);
    expect(game.state.round.guessed).toEqual(['B']);
    expect(game.state.score).toBe(100);
  });

  it('enters "Unbekannt" without a stored name, and neither files nor navigates when the store refuses', async () => {
    const { game, store, visits } = setUp();
    await game.open();
    expect(await game.end()).toBe('recorded');
    expect(JSON.parse(store.values.get('rw2_highscores')!)[0].name).toBe('Unbekannt');
    store.failing.add('set');
    type(game, 'b');
    const round = game.state.round;
    expect(await game.end()).toBe('refused');
    expect(JSON.parse(store.values.get('rw2_highscores')!)).toHaveLength(1);
    expect(visits).toEqual(['/highscore']);
    expect(game.state.round).toBe(round);

    store.failing.clear();
    expect(await game.end()).toBe('recorded');
    expect(JSON.parse(store.values.get('rw2_highscores')!)).toHaveLength(2);
    expect(visits).toEqual(['/highscore', '/highscore']);
  });
});


describe('a stored name of megabytes', () => {
  const huge = 'Ragnar'.repeat(200_000);
  const settings = JSON.stringify({ name: huge });

  it('files the entry under the name as the list shows it, so that it fits beside the name', async () => {
    const { game, store, visits } = setUp(createMemoryStore({ initial: { rw2_settings: settings }, quota: 1_300_000 }));
    await game.open();
    expect(await game.end()).toBe('recorded');
    expect(JSON.parse(store.values.get('rw2_highscores')!)[0].name).toBe(`${huge.slice(0, 99)}…`);
    expect(visits).toEqual(['/highscore']);
  });

  it('names the name as the cause when it leaves no room for the entry', async () => {
    const { game, store, visits } = setUp(createMemoryStore({ initial: { rw2_settings: settings }, quota: settings.length + 100 }));
    await game.open();
    expect(await game.end()).toBe('nameTooLong');
    expect(store.values.has('rw2_highscores')).toBe(false);
    expect(visits).toEqual([]);
  });

  it('a full storage with a short name is an ordinary refusal', async () => {
    const { game } = setUp(createMemoryStore({ initial: { rw2_settings: '{"name":"Ole"}' }, quota: 100 }));
    await game.open();
    expect(await game.end()).toBe('refused');
  });
});

describe('own word lists', () => {
  const LISTS = JSON.stringify([{ name: 'Englisch 5a', pairs: [['die Straße', 'street'], ['heiß', 'hot']] }]);

  it('offers the saved lists after the built-in categories and plays one in both directions into the highscores', async () => {
    const { game, store } = setUp(
      createMemoryStore({ initial: { rw2_wordlists: LISTS, rw2_settings: '{"name":"Ole","category":"Englisch 5a","direction":"EN→DE"}' } }),
    );
    await game.open();
    expect(game.ownCategories).toEqual(['Englisch 5a']);
    expect(game.state.settings.category).toBe('Englisch 5a');
    expect(game.state.round).toMatchObject({ prompt: 'street', answer: 'die Straße' });
    type(game, 'diestraß');
    expect(game.state.round.outcome).toBe('win');

    await game.choose({ direction: 'DE→EN' });
    expect(game.state.round).toMatchObject({ prompt: 'die Straße', answer: 'street' });
    await game.end();
    expect(JSON.parse(store.values.get('rw2_highscores')!)[0]).toMatchObject({ score: 100, category: 'Englisch 5a' });
  });

  it('plays with the built-in table when the lists cannot be read or are corrupted', async () => {
    for (const store of [
      createMemoryStore({ initial: { rw2_wordlists: '{"broken', rw2_settings: '{"category":"Englisch 5a"}' } }),
      createMemoryStore({ initial: { rw2_settings: '{"category":"Tiere"}' } }),
    ]) {
      const { game } = setUp(store);
      await game.open();
      expect(game.ownCategories).toEqual([]);
      expect(game.state.round.answer).not.toBe('—');
    }
  });
});

describe('stored values the selectors never produce', () => {
  const DEFAULTS = { name: '', direction: 'DE→EN', category: 'Alle', maxFails: 6 };
  it.each([
    ['a huge maximum', { name: 'Eva', maxFails: 1_000_000_000 }, { maxFails: 6 }],
    ['a direction and a category of the wrong kind', { direction: 5, category: ['Tiere'] }, { direction: 'DE→EN', category: 'Alle' }],
    ['a list that no longer exists', { name: 'Ole', category: 'Englisch 6b', maxFails: 3 }, { category: 'Alle' }],
  ])('%s counts as missing; the name and further members are written back unchanged', async (_, record, fallback) => {
    const { game, store } = setUp(stored({ ...record, theme: { dark: true } }));
    await game.open();
    const expected = { ...DEFAULTS, ...record, theme: { dark: true }, ...fallback };
    expect(game.state.settings).toEqual(expected);
    expect(game.state.round.answer).toBe('book');
    await game.choose({ direction: 'EN→DE' });
    expect(JSON.parse(store.values.get('rw2_settings')!)).toEqual({ ...expected, direction: 'EN→DE' });
  });
});

describe('Wiederholen', () => {
  const settle = () => new Promise((done) => setTimeout(done, 0));

  function clockedGame(store = createMemoryStore()) {
    let time = new Date(2026, 4, 4, 15, 0).getTime();
    const setup = setUp(store, () => new Date(time));
    return { ...setup, advance: (ms: number) => (time += ms) };
  }

  it('offers a lost pair as soon as its round ends, then goes back to the category played before', async () => {
    const { game, store } = clockedGame();
    await game.open();
    type(game, 'qwertz'); // "book" lost
    setRandomSource(() => 0.9999); // a random draw would now take the last entry of "Alle"
    await game.choose({ category: 'Wiederholen' }); // at once, before the store has answered
    expect(game.reviewNotice).toBeNull();
    expect(game.state.round).toMatchObject({ prompt: 'das Buch', answer: 'book', outcome: null });
    expect(JSON.parse(store.values.get('rw2_settings')!)).toMatchObject({ category: 'Wiederholen', categoryBeforeReview: 'Alle' });
    expect(JSON.parse(store.values.get('rw2_progress')!).pairs[0].slice(0, 4)).toEqual(['Schule', 'das Buch', 'book', 0]);

    type(game, 'bok');
    game.handleKey('Enter'); // nothing due any more
    expect(game.state.settings.category).toBe('Alle');
    expect(game.state.round.answer).toBe('coat');
    // lost, then won at once without a mistake: back in four days
    expect(game.reviewNotice).toBe(
      'Gerade ist in Richtung DE→EN kein Wort zum Wiederholen fällig. Das nächste ist am 08.05.2026 um 15:00 Uhr dran. Bis dahin spielst du „Alle“.',
    );
  });

  it('tells in each direction what is due there, and never that nothing was played when the other direction was', async () => {
    const { game } = clockedGame();
    await game.open();
    type(game, 'qwertz'); // "book" lost, DE→EN
    await game.choose({ direction: 'EN→DE' });
    await game.choose({ category: 'Wiederholen' });
    expect(game.state.settings.category).toBe('Alle');
    expect(game.reviewNotice).toBe(
      'In Richtung EN→DE gibt es noch nichts zum Wiederholen: Wörter kommen hierher, sobald du sie in dieser Richtung gespielt hast. ' +
        'Wähl bis dahin eine andere Kategorie. In Richtung DE→EN ist 1 Wort fällig.',
    );

    await game.choose({ direction: 'DE→EN' });
    await game.choose({ category: 'Wiederholen' });
    expect(game.state.round.answer).toBe('book');
    await game.choose({ direction: 'EN→DE' }); // nothing due there: play goes on in the category before
    expect(game.state.settings).toMatchObject({ direction: 'EN→DE', category: 'Alle' });
    expect(game.state.round.answer).toBe('das Buch');
    expect(game.reviewNotice).toMatch(/^In Richtung EN→DE gibt es noch nichts .* Bis dahin spielst du „Alle“\. In Richtung DE→EN ist 1 Wort fällig\.$/);
  });

  it('after a restart on "Wiederholen", goes back to the category played before it once nothing is due', async () => {
    const store = stored({ name: 'Ole', direction: 'DE→EN', category: 'Tiere', maxFails: 6 });
    const first = clockedGame(store);
    await first.game.open();
    expect(first.game.state.round.answer).toBe('cat');
    type(first.game, 'qwxyzu');
    await first.game.choose({ category: 'Wiederholen' });
    await settle();
    first.game.close();

    const { game } = clockedGame(store);
    await game.open();
    expect(game.state.settings.category).toBe('Wiederholen');
    expect(game.state.round.answer).toBe('cat');
    type(game, 'cat');
    game.handleKey('Enter');
    expect(game.state.settings.category).toBe('Tiere');
    expect(game.reviewNotice).toContain('Bis dahin spielst du „Tiere“.');
  });

  it('opens on "Wiederholen" with nothing ever played by playing "Alle" and saying why', async () => {
    const { game } = clockedGame(stored({ category: 'Wiederholen' }));
    await game.open();
    expect(game.state.settings.category).toBe('Alle');
    expect(game.state.round.answer).toBe('book');
    expect(game.reviewNotice).toBe(
      'Zum Wiederholen gibt es noch nichts: Wörter kommen hierher, sobald du sie in einer Kategorie gespielt hast. Bis dahin spielst du „Alle“.',
    );
  });

  it('remembers only finished rounds, with the hint making a win hard', async () => {
    const { game, store } = clockedGame();
    await game.open();
    type(game, 'x');
    game.newRound(); // left unfinished
    await game.end();
    await settle();
    expect(store.values.has('rw2_progress')).toBe(false);
    setRandomSource(() => 0.9999);
    game.newRound();
    game.hint(); // the T of "coat", the rest typed: won with a hint
    type(game, 'coa');
    expect(game.state.round.outcome).toBe('win');
    await settle();
    const pairs = JSON.parse(store.values.get('rw2_progress')!).pairs;
    expect(pairs).toHaveLength(1);
    // a hard first try comes back after two days (an easy one after 16)
    expect(pairs[0][4] - pairs[0][12]).toBe(2 * 86_400);
  });

  it('tells the player when the progress cannot be stored, and plays on', async () => {
    const { game, store } = clockedGame();
    await game.open();
    store.failing.add('set');
    type(game, 'bok');
    await settle();
    expect(game.progressRefused).toBe(true);
    expect(game.state.score).toBe(100);
    game.dismissProgressRefusal();
    expect(game.progressRefused).toBe(false);
  });
});
