import { afterEach, describe, expect, it, vi } from 'vitest';
import { localStorageStore } from './store';

afterEach(() => {
  vi.unstubAllGlobals();
});

function fakeStorage(overrides: Partial<Storage> = {}): Storage {
  const values = new Map<string, string>();
  return {
    getItem: (key: string) => values.get(key) ?? null,
    setItem: (key: string, text: string) => void values.set(key, text),
    removeItem: (key: string) => void values.delete(key),
    ...overrides,
  } as Storage;
}

describe('local storage store', () => {
  it('writes nothing when the desktop program says its disk has no room, and keeps what was stored', async () => {
    const local = fakeStorage();
    local.setItem('k', 'before');
    const asked: number[] = [];
    let room = false;
    const rw2Storage = {
      postMessage: async (bytes: number) => {
        asked.push(bytes);
        return room;
      },
    };
    vi.stubGlobal('window', { localStorage: local, webkit: { messageHandlers: { rw2Storage } } });
    const store = localStorageStore();
    await expect(store.set('k', 'after')).rejects.toThrow();
    await expect(store.remove('k')).rejects.toThrow();
    expect(await store.get('k')).toBe('before');
    expect(asked[0]).toBeGreaterThanOrEqual('kafter'.length);

    room = true;
    await store.set('k', 'after');
    expect(await store.get('k')).toBe('after');
  });

  it('asks the Windows program through the web view bridge and matches each answer to its question', async () => {
    const local = fakeStorage();
    let room = true;
    const listeners: ((event: { data: unknown }) => void)[] = [];
    const sent: { rw2Storage: number; bytes: number }[] = [];
    const webview = {
      addEventListener: (_type: string, listener: (event: { data: unknown }) => void) => void listeners.push(listener),
      // answers later and out of order, as messages may arrive
      postMessage: (message: { rw2Storage: number; bytes: number }) => {
        sent.push(message);
        const answer = { rw2Storage: message.rw2Storage, room };
        queueMicrotask(() => {
          for (const listener of listeners) listener({ data: 'unrelated' });
          for (const listener of listeners) listener({ data: answer });
        });
      },
    };
    vi.stubGlobal('window', { localStorage: local, chrome: { webview } });
    const store = localStorageStore();
    await store.set('a', 'one');
    room = false;
    await expect(store.set('b', 'two')).rejects.toThrow();
    expect(await store.get('a')).toBe('one');
    expect(await store.get('b')).toBeNull();
    expect(sent.map((m) => m.rw2Storage)).toEqual([1, 2]);
    expect(listeners).toHaveLength(1);
  });

  it('stores, returns and removes text unchanged', async () => {
    vi.stubGlobal('window', { localStorage: fakeStorage() });
    const store = localStorageStore();
    expect(await store.get('k')).toBeNull();
    await store.set('k', '{"direction":"DE→EN"}');
    expect(await store.get('k')).toBe('{"direction":"DE→EN"}');
    await store.remove('k');
    await store.remove('k');
    expect(await store.get('k')).toBeNull();
  });

  it('turns a refused storage into rejected operations, never a thrown call', async () => {
    const refused = {};
    Object.defineProperty(refused, 'localStorage', {
      get() {
        throw new DOMException('storage is switched off', 'SecurityError');
      },
    });
    vi.stubGlobal('window', refused);
    const store = localStorageStore();
    const attempts = [() => store.get('k'), () => store.set('k', 'v'), () => store.remove('k')];
    for (const attempt of attempts) {
      let result: Promise<unknown> | undefined;
      expect(() => (result = attempt())).not.toThrow();
      await expect(result).rejects.toThrow('switched off');
    }
  });

  it('rejects a write beyond the quota', async () => {
    const full = fakeStorage({
      setItem: () => {
        throw new DOMException('full', 'QuotaExceededError');
      },
    });
    vi.stubGlobal('window', { localStorage: full });
    await expect(localStorageStore().set('k', 'v')).rejects.toThrow('full');
  });

  describe('with the desktop program\'s durable copy', () => {
    /** The program's journal: what it holds, and whether its disk takes writes. */
    function journal(kept: Record<string, string | null> = {}) {
      const order: string[] = [];
      const local = fakeStorage();
      const state = { kept: { ...kept }, takesWrites: true, local, order };
      for (const method of ['setItem', 'removeItem'] as const) {
        const write = local[method].bind(local) as (key: string, text?: string) => void;
        local[method] = (key: string, text?: string) => {
          order.push(`local ${key}`);
          write(key, text);
        };
      }
      const rw2Records = {
        postMessage: async (message: { op: string; key?: string; text?: string }) => {
          if (message.op === 'read') return { ...state.kept };
          if (!state.takesWrites) return false;
          order.push(`durable ${message.key}`);
          state.kept[message.key!] = message.op === 'keep' ? message.text! : null;
          return true;
        },
      };
      vi.stubGlobal('window', { localStorage: state.local, webkit: { messageHandlers: { rw2Records } } });
      return state;
    }

    it('keeps each write durably before the local storage, and refuses one the program cannot keep', async () => {
      const state = journal();
      const store = localStorageStore();
      await store.set('rw2_settings', '{"name":"Freya"}');
      await store.set('rw2_progress', '{}');
      await store.remove('rw2_progress');
      expect(state.kept).toEqual({ rw2_settings: '{"name":"Freya"}', rw2_progress: null });
      expect(state.order).toEqual(['durable rw2_settings', 'local rw2_settings', 'durable rw2_progress', 'local rw2_progress', 'durable rw2_progress', 'local rw2_progress']);

      state.takesWrites = false;
      await expect(store.set('rw2_settings', '{"name":"Sigrun"}')).rejects.toThrow('kept on disk');
      expect(await store.get('rw2_settings')).toBe('{"name":"Freya"}');
    });

    it('takes the durable copy back where a write refused by the storage already reached it', async () => {
      const state = journal({ rw2_settings: 'old' });
      state.local.setItem('rw2_settings', 'old');
      state.local.setItem = () => {
        throw new DOMException('full', 'QuotaExceededError');
      };
      await expect(localStorageStore().set('rw2_settings', 'new')).rejects.toThrow('full');
      expect(state.kept).toEqual({ rw2_settings: 'old' });
    });

    it('puts back at the start what the local storage lost, before the first read', async () => {
      const state = journal({ rw2_settings: 'saved', rw2_highscores: null, rw2_progress: 'same' });
      state.local.setItem('rw2_highscores', 'removed later');
      state.local.setItem('rw2_progress', 'same');
      state.local.setItem('rw2_wordlists', 'never journalled');
      const store = localStorageStore();
      expect(await store.get('rw2_settings')).toBe('saved');
      expect(await store.get('rw2_highscores')).toBeNull();
      expect(await store.get('rw2_progress')).toBe('same');
      expect(await store.get('rw2_wordlists')).toBe('never journalled');
    });
  });
});
