// What a user sees and what the machine spends: start-up as it reaches the screen, memory,
// CPU at rest on each screen, key press to repaint, and memory over a long rest.
import { sleep, startXvfb, waitFor } from '../../tests/support/processes';
import { SCREEN, launch, type Contender, type Running } from './contenders';
import { launchWebKit } from './engines';
import { anonymousKiB, commandName, cpuSeconds, memoryOf } from './procfs';
import { openGameForKeys, ReadPlaces, ReplayedPlaces, visitScreens, Walker, type Findings, type Places } from './walk';
import { XWin } from './xwin';

const FRAME_INTERVAL_MS = 50;
// a final look must hold every pixel this long: a fade or a late shift within it moves it
const SETTLE_S = 10;
const REST_AFTER_MS = 4_000;
const REST_FOR_MS = 10_000;
const WINDOW = { width: 900, height: 600 };

export interface StartSample {
  contentMs: number;
  finalMs: number;
  pssMiB: number;
  /** CPU time the tree spent up to then: steadier than wall time on a busy machine */
  cpuS: number;
}

/**
 * One start: the screen from the process's first moment, and PSS of the tree once the final
 * look has held for `SETTLE_S` (that long after start for a program that is quickly done; later
 * on a busy machine, where a fixed time after start would catch a program still loading).
 */
export async function startSample(tool: string, contender: Contender, shot: string): Promise<StartSample> {
  const { running, before: watched } = await launch(tool, contender, (xwin) => xwin.watch(FRAME_INTERVAL_MS, SETTLE_S, 60, shot));
  try {
    const seen = await watched;
    const tree = running.tree();
    const pssKiB = memoryOf(tree).pssKiB;
    return {
      contentMs: seen.content - running.startedAt,
      finalMs: seen.final - running.startedAt,
      pssMiB: pssKiB / 1024,
      cpuS: cpuSeconds(tree),
    };
  } finally {
    await running.stop();
  }
}

export interface RestSample {
  screen: string;
  /** the program's process tree, % of one core */
  programPercent: number;
  /** the X server drawing for it, % of one core */
  xserverPercent: number;
  /** repaints of the window that reached the X server, per second */
  repaintsPerS: number;
  /** CPU time of the tree and the X server per repaint (ms), when it repainted at all */
  msPerRepaint: number;
}

const windows = new WeakMap<Running, string>();

async function restOn(running: Running, screen: string): Promise<RestSample> {
  await sleep(REST_AFTER_MS);
  const xserver = running.xserverPid !== undefined ? [running.xserverPid] : [];
  const tree = running.tree();
  // found while the window shows (a minimised one is not viewable) and kept for later screens
  const window = windows.get(running) ?? (await running.xwin.largestWindow(0));
  windows.set(running, window);
  const before = { program: cpuSeconds(tree), xserver: cpuSeconds(xserver) };
  // counting the repaints costs the X server a damage report each; it runs in the same window
  const { repaints } = await running.xwin.frames(window, REST_FOR_MS / 1000);
  const after = { program: cpuSeconds(tree), xserver: cpuSeconds(xserver) };
  const percent = (seconds: number) => (100 * seconds * 1000) / REST_FOR_MS;
  const spent = after.program - before.program + after.xserver - before.xserver;
  return {
    screen,
    programPercent: percent(after.program - before.program),
    xserverPercent: percent(after.xserver - before.xserver),
    repaintsPerS: repaints / (REST_FOR_MS / 1000),
    msPerRepaint: repaints > 0 ? (spent * 1000) / repaints : NaN,
  };
}

async function untilFinalLook(xwin: XWin): Promise<string> {
  const window = await xwin.largestWindow(60);
  // the start-up is over once the look holds for 2 s
  await xwin.watch(FRAME_INTERVAL_MS, 2, 60);
  return window;
}

/** CPU at rest on the one screen a contender opens with. */
export async function restAtStart(tool: string, contender: Contender): Promise<RestSample> {
  const { running } = await launch(tool, contender, () => undefined);
  try {
    await untilFinalLook(running.xwin);
    return await restOn(running, 'first screen');
  } finally {
    await running.stop();
  }
}

/** The same walk in the test build, reading where each control lies. */
async function readWalk(tool: string, automationBuild: string, steps: (walk: Walker) => Promise<unknown>): Promise<Findings> {
  const display = await startXvfb(SCREEN.width, SCREEN.height);
  const xwin = new XWin(tool, display.name);
  try {
    const app = await launchWebKit(display, automationBuild);
    try {
      await waitFor('the home screen', () => app.page.run<boolean>('return !!document.querySelector(".title")').then((ok) => ok || undefined), 60_000);
      const window = await untilFinalLook(xwin);
      const places = new ReadPlaces(app.page);
      await steps(new Walker(xwin, window, places, WINDOW));
      return places.found;
    } finally {
      await app.stop();
    }
  } finally {
    await display.stop();
  }
}

async function replayWalk<T>(running: Running, found: Findings, steps: (walk: Walker) => Promise<T>): Promise<T> {
  const window = await untilFinalLook(running.xwin);
  const places: Places = new ReplayedPlaces(found);
  return steps(new Walker(running.xwin, window, places, WINDOW));
}

/** CPU at rest on every screen of the Release build, reached by pointer and wheel. */
export async function restOnScreens(tool: string, automationBuild: string, game: Contender): Promise<RestSample[]> {
  const found = await readWalk(tool, automationBuild, (walk) => visitScreens(walk, () => Promise.resolve()));
  const { running } = await launch(tool, game, () => undefined);
  try {
    const samples: RestSample[] = [];
    await replayWalk(running, found, (walk) => visitScreens(walk, async (screen) => void samples.push(await restOn(running, screen))));
    return samples;
  } finally {
    await running.stop();
  }
}

// English letters by how often they occur, from the first again in every round, so most
// rounds are won before they are lost
const LETTER_ORDER = 'etaoinsrhldcumfpgwybvkxjqz';
const KEY_TIMEOUT_MS = 500;
// Enter in a running round changes nothing; after a round's end it draws the next round
const NEXT_ROUND_TIMEOUT_MS = 300;

export interface KeySamples {
  /** key → first change of the stage: the answer, the figure, a rune or the score line */
  round: number[];
  /** key → first change of the masked answer's row */
  answerRow: number[];
  /**
   * key → a letter uncovered in the masked answer: the row changed with the key's first change.
   * A row that changes only later changed with the verdict (the dimming of a lost round) or
   * with stray pixels of the runes above it, not with a letter.
   */
  uncovering: number[];
}

/**
 * Letter key → the round repainted on the screen, in the Release build: letters in a fixed
 * order, from its start in each round. A mistake leaves the answer's row alone (but for a
 * repaint's stray pixels) and a lost round changes it only with the verdict's dimming, so the
 * row has fewer samples than the stage. Enter after each letter starts the next round once one
 * has ended.
 */
export async function keyToRepaint(tool: string, automationBuild: string, game: Contender, wanted: number): Promise<KeySamples> {
  const found = await readWalk(tool, automationBuild, openGameForKeys);
  const { running } = await launch(tool, game, () => undefined);
  try {
    const places = await replayWalk(running, found, openGameForKeys);
    const window = await running.xwin.largestWindow(0);
    const samples: KeySamples = { round: [], answerRow: [], uncovering: [] };
    let next = 0;
    for (let presses = 0; samples.round.length < wanted && presses < wanted * 8; presses++) {
      const letter = LETTER_ORDER[next++ % LETTER_ORDER.length]!;
      const [inRound, inRow] = await running.xwin.keyToRepaints(window, letter, places.stage, places.answerRow, KEY_TIMEOUT_MS);
      if (inRound !== undefined) samples.round.push(inRound);
      if (inRow !== undefined) samples.answerRow.push(inRow);
      // both come from the same reading of the screen when they changed together
      if (inRow !== undefined && inRow === inRound) samples.uncovering.push(inRow);
      await sleep(150);
      if ((await running.xwin.keyToRepaint(window, 'Return', places.stage, NEXT_ROUND_TIMEOUT_MS)) !== undefined) next = 0;
      await sleep(250);
    }
    return samples;
  } finally {
    await running.stop();
  }
}

export interface SoakPoint {
  minute: number;
  webAnonymousMiB: number;
  treePssMiB: number;
}

/** The game screen left alone: the web process's anonymous memory and the tree's PSS each minute. */
export async function soak(tool: string, automationBuild: string, game: Contender, minutes: number, onPoint: (p: SoakPoint) => void): Promise<SoakPoint[]> {
  const found = await readWalk(tool, automationBuild, (walk) => walk.click({ button: '▶ Spielen' }));
  const { running } = await launch(tool, game, () => undefined);
  try {
    await replayWalk(running, found, (walk) => walk.click({ button: '▶ Spielen' }));
    const points: SoakPoint[] = [];
    const began = Date.now();
    for (let minute = 0; minute <= minutes; minute++) {
      await sleep(began + minute * 60_000 - Date.now());
      const tree = running.tree();
      const web = tree.find((pid) => commandName(pid).startsWith('WebKitWebProces'));
      const point = {
        minute,
        webAnonymousMiB: web === undefined ? NaN : anonymousKiB(web) / 1024,
        treePssMiB: memoryOf(tree).pssKiB / 1024,
      };
      points.push(point);
      onPoint(point);
    }
    return points;
  } finally {
    await running.stop();
  }
}
