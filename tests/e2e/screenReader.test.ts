// What a screen reader says in the real window: Debian's own, Orca, listening on a private
// accessibility bus while a round is played by keyboard in the release program. Only what Orca
// speaks is looked at (tests/e2e/atspi/orca_speech.py prints each utterance): the prompt, a
// wrong and a right letter, the outcome with the solution, the focused way on, the prompt of
// the next round and the "Wiederholen" notice.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { WORDS } from '../../rules/words';
import { ROOT } from '../support/paths';
import { makeHome, start, startXvfb, stopTree, waitFor, type Display, type Home, type Started } from '../support/processes';
import { findWindow, pressKeyIn } from './xwindow';

const PROGRAM = process.env.RW2_RELEASE_PROGRAM ?? join(ROOT, 'build/release/host/rabenwort2');
const ORCA = join(ROOT, 'tests/e2e/atspi/orca_speech.py');
// the system's own interpreter, which has Orca and the bindings of the accessibility library
const PYTHON = '/usr/bin/python3';
const TITLE = 'Rabenwort 2 – Nebelfjord';
// generous: Orca, the web process and the program share a possibly loaded machine
const PATIENCE = 60_000;

interface Utterance {
  /** milliseconds since the epoch */
  at: number;
  said: string;
}

/** What a round's announcement says: "Übersetze: das Buch. Wort: Lücke O O Lücke. Fehler: 1 von 6." */
const PROGRESS = /^(?:Übersetze: (?<prompt>.*)\. )?Wort: (?<word>.*)\. Fehler: (?<fails>\d+) von (?<limit>\d+)\.?$/;

describe('Orca in the real window', () => {
  let display: Display;
  let home: Home;
  let bus: Started;
  let orca: Started;
  let program: Started;
  const heard: Utterance[] = [];
  const delays: string[] = [];

  /** The first utterance after the `from`th that `matches`, waited for. */
  const hear = (what: string, from: number, matches: (said: string) => boolean) =>
    waitFor(
      `Orca to say ${what}; it said: ${JSON.stringify(heard.slice(from).map((u) => u.said))}`,
      () => heard.slice(from).find((u) => matches(u.said)),
      PATIENCE,
    );

  /** Presses `keysym` in the window and waits for what it makes Orca say; notes the delay. */
  const pressAndHear = async (keysym: string, what: string, matches: (said: string) => boolean) => {
    const from = heard.length;
    const pressed = Date.now();
    pressKeyIn(display.name, TITLE, keysym);
    const utterance = await hear(what, from, matches);
    delays.push(`${keysym} → ${what}: ${Math.round(utterance.at - pressed)} ms`);
    return utterance.said;
  };

  beforeAll(async () => {
    if (!existsSync(PROGRAM)) throw new Error(`no release program at ${PROGRAM}: run scripts/deb.sh`);
    display = await startXvfb();
    home = makeHome(display, 'rw2-orca-');
    bus = start('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { PATH: process.env.PATH });
    const address = await waitFor('the session bus address', () => /^unix:\S+/m.exec(bus.output())?.[0]);
    // the accessibility bridge on, reached through the private session bus
    const { NO_AT_BRIDGE: _bridge, GTK_A11Y: _a11y, ...env } = home.env;
    const desktop = { ...env, DBUS_SESSION_BUS_ADDRESS: address };

    orca = start(PYTHON, [ORCA], desktop);
    let rest = '';
    orca.child.stdout?.on('data', (chunk: Buffer) => {
      const lines = (rest + chunk.toString()).split('\n');
      rest = lines.pop() ?? '';
      for (const line of lines.filter((l) => l.startsWith('{'))) {
        const { at, said } = JSON.parse(line) as { at: number; said: string };
        heard.push({ at: at * 1000, said });
      }
    });
    // Orca listens before the program starts: the web view tells only listeners it knows of
    await hear('that it is on', 0, () => true);
    program = start(PROGRAM, [], desktop);
  }, 3 * PATIENCE);

  afterAll(async () => {
    console.log(`What Orca said:\n${heard.map((u) => `  ${u.said}`).join('\n')}\nDelays from the key press:\n  ${delays.join('\n  ')}`);
    if (program) await stopTree(program.pid);
    if (orca) await stopTree(orca.pid);
    if (bus) await stopTree(bus.pid);
    await home?.remove();
    await display?.stop();
  });

  it('hears the prompt, a wrong and a right letter, the outcome with the solution, the next round and a notice', async () => {
    // Under Xvfb no window manager gives the window the focus: a key of its own gives it (as a
    // click would). The start screen's first button has the focus, or Tab leads to it; a key
    // that comes before the program is known on the accessibility bus goes unheard, so Tab is
    // pressed again when nothing is heard for a while.
    await waitFor('the window', () => (findWindow(display.name, TITLE)?.viewable ? true : undefined), PATIENCE);
    const isPlay = (s: string) => s.includes('Spielen') && s.includes('button');
    pressKeyIn(display.name, TITLE, 'Shift_L');
    for (let keys = 0; !heard.some((u) => isPlay(u.said)); keys++) {
      expect(keys, 'Tab reaches the play button').toBeLessThan(20);
      const from = heard.length;
      await waitFor('Orca to say something', () => (heard.length > from ? true : undefined), 10_000).catch(() => undefined);
      if (!heard.some((u) => isPlay(u.said))) pressKeyIn(display.name, TITLE, 'Tab');
    }

    const first = PROGRESS.exec(await pressAndHear('Return', 'the prompt', (s) => s.startsWith('Übersetze: ')))?.groups;
    expect(first, 'the prompt says what to translate, the word and the mistakes').toBeDefined();
    const { prompt, word, limit } = first!;
    expect(first!.fails).toBe('0');
    // the word drawn, told by its prompt and its number of letters (the built-in list asks German → English)
    const gaps = word!.split(/[ ,]+/).filter((part) => part === 'Lücke').length;
    const lettersOf = (text: string) => [...text].filter((ch) => /[A-Z]/.test(ch));
    // one prompt may stand for several words of one length ("Dose": CAN, TIN): their letters
    // are all typed, those every one of them holds first
    const answers = WORDS.filter((w) => w.de.replace(/\s+/g, ' ').trim() === prompt)
      .map((w) => w.en.trim().toUpperCase())
      .filter((en) => lettersOf(en).length === gaps);
    expect(answers.length, `a word of the list asked as "${prompt}" with ${gaps} letters`).toBeGreaterThan(0);
    const inAll = (ch: string) => answers.every((a) => a.includes(ch));
    const letters = [...new Set(answers.flatMap(lettersOf))].sort((a, b) => Number(inAll(b)) - Number(inAll(a)));
    const wrong = [...'QXZJVKWYFBGPHMUCDLRSNIOATE'].find((ch) => !letters.includes(ch))!;

    const afterWrong = PROGRESS.exec(
      await pressAndHear(wrong.toLowerCase(), 'the wrong letter', (s) => PROGRESS.test(s) && !s.startsWith('Übersetze')),
    )?.groups;
    expect(afterWrong).toMatchObject({ word, fails: '1', limit });

    let fails = 1;
    let rightHeard = 0;
    let outcome: string | undefined;
    let beforeOutcome = 0;
    for (const letter of letters) {
      beforeOutcome = heard.length;
      const said = await pressAndHear(letter.toLowerCase(), `the result of ${letter}`, (s) => PROGRESS.test(s) || s.startsWith('Geschafft!'));
      if (said.startsWith('Geschafft!')) {
        outcome = said;
        break;
      }
      // a letter found shows in the word and costs nothing; any other costs one more mistake
      const progress = PROGRESS.exec(said)!.groups!;
      const found = progress.word!.split(/[ ,.]+/).includes(letter);
      if (found) rightHeard++;
      else fails++;
      expect(progress).toMatchObject({ fails: String(fails), limit });
    }
    expect(rightHeard, 'a right letter was heard as such').toBeGreaterThan(0);
    // Orca ends a sentence with a full stop
    expect(answers.map((a) => `Geschafft! Das gesuchte Wort war: ${a}`)).toContain(outcome?.replace(/\.$/, ''));
    // and nothing of the round was said twice
    const round = heard.map((u) => u.said).filter((said) => PROGRESS.test(said) || said.startsWith('Geschafft!'));
    expect(round).toEqual([...new Set(round)]);

    // the way on has the focus and is read; Enter there starts the next round, which is read too
    await hear('the focused way on', beforeOutcome, (s) => s.includes('Weiter (Enter)'));
    const next = await pressAndHear('Return', 'the next prompt', (s) => s.startsWith('Übersetze: '));
    expect(PROGRESS.exec(next)?.groups?.fails).toBe('0');

    // "Wiederholen", reached by Tab, says that nothing is due: the word just played is not yet
    const fromTabs = heard.length;
    for (let tabs = 0; !heard.slice(fromTabs).some((u) => u.said.startsWith('📚 Wiederholen')); tabs++) {
      expect(tabs, 'Tab reaches "Wiederholen"').toBeLessThan(60);
      await pressAndHear('Tab', 'the next control', () => true);
    }
    await pressAndHear('Return', 'the review notice', (s) => /^Gerade ist in Richtung .+ kein Wort zum Wiederholen fällig\./.test(s));
  }, 10 * PATIENCE);
});
