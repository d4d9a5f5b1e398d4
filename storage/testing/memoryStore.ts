// An in-memory store for tests: any stored text, chosen failures, late answers.
import type { KeyValueStore } from '../store';

export type StoreOperation = 'get' | 'set' | 'remove';

export interface MemoryStoreOptions {
  /** values present from the start; any text, well-formed or not */
  initial?: Record<string, string>;
  /** operations that reject, until changed through `failing` */
  fail?: StoreOperation[];
  /** when given, every operation completes only after this many milliseconds */
  latencyMs?: number;
  /** when given, the most characters (keys and values) it holds; a set beyond rejects as a full storage does */
  quota?: number;
}

export interface MemoryStore extends KeyValueStore {
  readonly values: Map<string, string>;
  /** the operations that currently reject; may be changed at any time */
  readonly failing: Set<StoreOperation>;
  /** every operation attempted, in order, e.g. "get rw2_settings" */
  readonly log: string[];
}

/** An in-memory store for tests: it can hold any text, fail chosen operations and answer late. */
export function createMemoryStore(options: MemoryStoreOptions = {}): MemoryStore {
  const values = new Map(Object.entries(options.initial ?? {}));
  const failing = new Set(options.fail ?? []);
  const log: string[] = [];

  const run = async <T>(op: StoreOperation, key: string, action: () => T): Promise<T> => {
    log.push(`${op} ${key}`);
    if (options.latencyMs !== undefined) {
      await new Promise((done) => setTimeout(done, options.latencyMs));
    }
    if (failing.has(op)) throw new Error(`store ${op} refused`);
    return action();
  };

  return {
    values,
    failing,
    log,
    get: (key) => run('get', key, () => values.get(key) ?? null),
    set: (key, text) =>
      run('set', key, () => {
        if (options.quota !== undefined && usedAfter(values, key, text) > options.quota) {
          throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
        }
        values.set(key, text);
      }),
    remove: (key) =>
      run('remove', key, () => {
        values.delete(key);
      }),
  };
}

function usedAfter(values: Map<string, string>, key: string, text: string): number {
  let used = key.length + text.length;
  for (const [other, value] of values) if (other !== key) used += other.length + value.length;
  return used;
}
