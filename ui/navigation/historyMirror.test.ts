import { describe, expect, it } from 'vitest';
import { HistoryMirror, type HistoryPort } from './historyMirror';

/**
 * A page history of entries with a current position; go() moves later, as the real one does,
 * one popstate per call or, when `coalesce` is set, one for all calls queued.
 */
class FakeHistory implements HistoryPort {
  coalesce = false;
  entries: Array<{ state: unknown; url: string }> = [{ state: null, url: '/' }];
  position = 0;
  private pendingMoves: number[] = [];

  get state() {
    return this.entries[this.position]!.state;
  }
  pushState(state: unknown, _: string, url?: string) {
    this.entries = this.entries.slice(0, this.position + 1);
    this.entries.push({ state, url: url ?? this.entries[this.position]!.url });
    this.position += 1;
  }
  replaceState(state: unknown, _: string, url?: string) {
    this.entries[this.position] = { state, url: url ?? this.entries[this.position]!.url };
  }
  go(delta: number) {
    this.pendingMoves.push(delta);
  }
  /** Carries out the moves asked for, telling the mirror as popstate would. */
  settle(mirror: HistoryMirror): Array<number | undefined> {
    const followed: Array<number | undefined> = [];
    if (this.coalesce && this.pendingMoves.length > 0) this.pendingMoves = [this.pendingMoves.reduce((a, b) => a + b)];
    while (this.pendingMoves.length > 0) {
      this.position += this.pendingMoves.shift()!;
      followed.push(mirror.popped(this.state));
    }
    return followed;
  }
  get urls() {
    return this.entries.map((e) => e.url);
  }
}

function started(url = '/') {
  const history = new FakeHistory();
  history.entries[0]!.url = url;
  const mirror = new HistoryMirror(history);
  return { history, mirror, index: mirror.start() };
}

describe('HistoryMirror', () => {
  it('tags the first entry with position 0, or keeps the position it carried before a reload', () => {
    expect(started().index).toBe(0);
    const history = new FakeHistory();
    history.entries[0]!.state = { stackIndex: 2 };
    expect(new HistoryMirror(history).start()).toBe(2);
  });

  it('does not follow its own steps back, but follows moves of the web view', () => {
    const { history, mirror } = started();
    mirror.pushed(1, '/game');
    mirror.steppedBack(1, 0);
    expect(history.settle(mirror)).toEqual([undefined]);
    // the web view's own forward and back
    history.position = 1;
    expect(mirror.popped(history.state)).toBe(1);
    history.position = 0;
    expect(mirror.popped(history.state)).toBe(0);
  });

  it('holds a push made before its step back has landed, then writes it on the right entry', () => {
    const { history, mirror } = started();
    mirror.pushed(1, '/game');
    mirror.steppedBack(1, 0);
    mirror.pushed(1, '/settings');
    expect(history.urls).toEqual(['/', '/game']);
    history.settle(mirror);
    expect(history.urls).toEqual(['/', '/settings']);
    expect(history.position).toBe(1);
    expect(history.state).toEqual({ stackIndex: 1 });
  });

  it('replaces the entry it steps back to when the way home rebuilds the bottom screen', () => {
    const { history, mirror } = started('/nirgendwo');
    mirror.pushed(1, '/game');
    mirror.steppedBack(1, 0);
    mirror.replaced(0, '/');
    history.settle(mirror);
    expect(history.urls.slice(0, 1)).toEqual(['/']);
    expect(history.position).toBe(0);
  });

  it.each([false, true])('waits for the last of several quick steps back (one event per step: %s)', (coalesce) => {
    const { history, mirror } = started();
    mirror.pushed(1, '/game');
    mirror.pushed(2, '/highscore');
    history.coalesce = coalesce;
    mirror.steppedBack(1, 1);
    mirror.steppedBack(1, 0);
    mirror.pushed(1, '/settings');
    expect(history.settle(mirror).every((followed) => followed === undefined)).toBe(true);
    expect(history.urls).toEqual(['/', '/settings']);
    // afterwards the web view's own moves are followed again
    history.position = 0;
    expect(mirror.popped(history.state)).toBe(0);
  });

  it('treats a foreign or missing state as the first position', () => {
    const { mirror } = started();
    expect(mirror.popped(null)).toBe(0);
    expect(mirror.popped({ stackIndex: -3 })).toBe(0);
    expect(mirror.popped({ other: 1 })).toBe(0);
  });

  it('asks nothing of the history for a step back of zero', () => {
    const { history, mirror } = started();
    mirror.steppedBack(0, 0);
    mirror.pushed(1, '/game');
    expect(history.urls).toEqual(['/', '/game']);
  });
});
