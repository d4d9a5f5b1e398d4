/** The part of the page history the stack writes to. */
export interface HistoryPort {
  readonly state: unknown;
  pushState(data: unknown, unused: string, url?: string): void;
  replaceState(data: unknown, unused: string, url?: string): void;
  go(delta: number): void;
}

interface MirrorState {
  stackIndex: number;
}

function indexIn(state: unknown): number | undefined {
  const index = (state as Partial<MirrorState> | null)?.stackIndex;
  return typeof index === 'number' && Number.isInteger(index) && index >= 0 ? index : undefined;
}

/**
 * Mirrors the navigation stack into the page history. Each history entry carries the stack
 * position it shows, so a move of the web view's own back/forward can be followed.
 * Our own steps back arrive later as popstate events (one per step, or one for all, as the
 * web view likes): until the history has reached the entry we stepped back to, further
 * history writes wait, so that they land on the right entry, and those events are not
 * followed again.
 */
export class HistoryMirror {
  private steppingBackTo: number | undefined;
  private waiting: Array<() => void> = [];

  constructor(private readonly history: HistoryPort) {}

  /** Tags the entry the page opened on and returns its position (kept across a reload). */
  start(): number {
    const index = indexIn(this.history.state) ?? 0;
    this.history.replaceState({ stackIndex: index } satisfies MirrorState, '');
    return index;
  }

  pushed(index: number, path: string): void {
    this.write(() => this.history.pushState({ stackIndex: index } satisfies MirrorState, '', path));
  }

  replaced(index: number, path: string): void {
    this.write(() => this.history.replaceState({ stackIndex: index } satisfies MirrorState, '', path));
  }

  /** The stack already shows the entry at `targetIndex`; the history follows later. */
  steppedBack(steps: number, targetIndex: number): void {
    if (steps <= 0) return;
    this.steppingBackTo = targetIndex;
    this.history.go(-steps);
  }

  /**
   * Called on every popstate. Returns the history position the stack must follow, or
   * undefined when the move was one of our own steps back, already shown.
   */
  popped(state: unknown): number | undefined {
    const index = indexIn(state) ?? 0;
    if (this.steppingBackTo === undefined) return index;
    if (index === this.steppingBackTo) {
      this.steppingBackTo = undefined;
      this.flush();
    }
    return undefined;
  }

  private write(change: () => void): void {
    if (this.steppingBackTo !== undefined) this.waiting.push(change);
    else change();
  }

  private flush(): void {
    const waiting = this.waiting;
    this.waiting = [];
    for (const change of waiting) change();
  }
}
