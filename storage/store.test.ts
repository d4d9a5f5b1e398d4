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
});
