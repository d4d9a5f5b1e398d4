import { HOME_PATH, normalisePath, routeForPath, type KnownRoute } from './routes';

/** One screen on the stack. A fresh key means a fresh screen instance. */
export interface StackEntry {
  key: number;
  path: string;
  /** undefined for a path that names no screen: the not-found page */
  route: KnownRoute | undefined;
  /** position of the page-history entry that shows this screen */
  historyIndex: number;
}

export interface StackState {
  entries: readonly StackEntry[];
  nextKey: number;
}

function makeEntry(state: StackState, path: string, historyIndex: number): [StackEntry, number] {
  const clean = normalisePath(path);
  return [{ key: state.nextKey, path: clean, route: routeForPath(clean), historyIndex }, state.nextKey + 1];
}

export function topOf(state: StackState): StackEntry {
  return state.entries[state.entries.length - 1]!;
}

/** The stack the page opens with: the screen its address names, alone. */
export function initialStack(path: string, historyIndex = 0): StackState {
  const [entry, nextKey] = makeEntry({ entries: [], nextKey: 1 }, path, historyIndex);
  return { entries: [entry], nextKey };
}

/** Lays a fresh instance of the screen at `path` on top, even when that screen is already on the stack. */
export function pushEntry(state: StackState, path: string): StackState {
  const [entry, nextKey] = makeEntry(state, path, topOf(state).historyIndex + 1);
  return { entries: [...state.entries, entry], nextKey };
}

/** Removes the top `count` entries; the bottom entry always stays. */
export function popEntries(state: StackState, count = 1): StackState {
  const keep = Math.max(1, state.entries.length - Math.max(0, count));
  if (keep === state.entries.length) return state;
  return { entries: state.entries.slice(0, keep), nextKey: state.nextKey };
}

/**
 * Makes the stack follow a move of the page history to entry `historyIndex` at `path`:
 * newer screens are dropped, and a history entry the stack no longer holds (a step forward,
 * or a step back past a reload) is opened again as a fresh screen.
 */
export function followHistory(state: StackState, historyIndex: number, path: string): StackState {
  const clean = normalisePath(path);
  const kept = state.entries.filter((entry) => entry.historyIndex <= historyIndex);
  const top = kept[kept.length - 1];
  if (top && top.historyIndex === historyIndex && top.path === clean) {
    return kept.length === state.entries.length ? state : { entries: kept, nextKey: state.nextKey };
  }
  const below = top && top.historyIndex === historyIndex ? kept.slice(0, -1) : kept;
  const [entry, nextKey] = makeEntry(state, clean, historyIndex);
  return { entries: [...below, entry], nextKey };
}

/**
 * Returns to the home screen: pops down to it when it lies at the bottom, otherwise (a start on
 * another address, or the home screen itself failed) the bottom entry becomes a fresh home screen.
 */
export function resetToHome(state: StackState, failedKey?: number): StackState {
  const bottom = state.entries[0]!;
  if (bottom.route?.path === HOME_PATH && bottom.key !== failedKey) return popEntries(state, state.entries.length);
  const [home, nextKey] = makeEntry(state, HOME_PATH, bottom.historyIndex);
  return { entries: [home], nextKey };
}
