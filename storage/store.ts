// The key-value store under the stored records, and the queue that keeps their sequences apart.

/** Text values under text keys; every operation completes asynchronously and rejects on failure. */
export interface KeyValueStore {
  /** the stored text, or null when the key is absent */
  get(key: string): Promise<string | null>;
  /** the key holds the text afterwards, replacing any earlier value */
  set(key: string, text: string): Promise<void>;
  /** the key is absent afterwards; removing an absent key is no error */
  remove(key: string): Promise<void>;
}

/** The channel through which the desktop program answers whether its disk has room for a write. */
interface HostChannel {
  postMessage(bytes: number): Promise<unknown>;
}

/** The Windows web view's message bridge: messages go out, answers come back as events. */
interface WebViewBridge {
  postMessage(message: unknown): void;
  addEventListener(type: 'message', listener: (event: { data: unknown }) => void): void;
}

const bridgeChannels = new WeakMap<WebViewBridge, HostChannel>();

/** The question through the Windows bridge: `{rw2Storage: id, bytes}`, answered `{rw2Storage: id, room}`. */
function bridgeChannel(bridge: WebViewBridge): HostChannel {
  let channel = bridgeChannels.get(bridge);
  if (channel) return channel;
  let lastId = 0;
  const waiting = new Map<number, (room: boolean) => void>();
  bridge.addEventListener('message', ({ data }) => {
    const answer = data as { rw2Storage?: unknown; room?: unknown } | null;
    if (typeof answer?.rw2Storage !== 'number') return;
    waiting.get(answer.rw2Storage)?.(answer.room !== false);
    waiting.delete(answer.rw2Storage);
  });
  channel = {
    postMessage: (bytes) =>
      new Promise<boolean>((resolve) => {
        const id = ++lastId;
        waiting.set(id, resolve);
        bridge.postMessage({ rw2Storage: id, bytes });
      }),
  };
  bridgeChannels.set(bridge, channel);
  return channel;
}

/** The desktop program's channel: WebKit's script message handler on Linux, the web view bridge on Windows. */
function hostChannel(): HostChannel | undefined {
  const host = window as { webkit?: { messageHandlers?: { rw2Storage?: HostChannel } }; chrome?: { webview?: WebViewBridge } };
  const linux = host.webkit?.messageHandlers?.rw2Storage;
  if (linux) return linux;
  const bridge = host.chrome?.webview;
  return bridge ? bridgeChannel(bridge) : undefined;
}

/**
 * Whether the disk under the storage can take a write of about `bytes` more. The web view does
 * not report a write that its disk refused, so the desktop program, where there is one, is asked
 * first; without it the answer is yes.
 */
async function diskHasRoom(bytes: number): Promise<boolean> {
  const channel = hostChannel();
  return channel === undefined || (await channel.postMessage(bytes)) !== false;
}

/** What the desktop program's record journal is asked (answered when it has done it). */
type RecordsMessage = { op: 'keep'; key: string; text: string } | { op: 'remove'; key: string } | { op: 'read' };

interface RecordsChannel {
  postMessage(message: RecordsMessage): Promise<unknown>;
}

/**
 * The desktop program's durable copy of the records, where there is one. The web view writes
 * its local storage to disk a little after a write returns, so a write is handed to the program
 * first and counts as done only once the program has it on disk; at the page's start the local
 * storage takes back from there whatever it lost.
 */
function recordsChannel(): RecordsChannel | undefined {
  return (window as { webkit?: { messageHandlers?: { rw2Records?: RecordsChannel } } }).webkit?.messageHandlers?.rw2Records;
}

async function keepDurably(key: string, text: string | null): Promise<void> {
  const channel = recordsChannel();
  if (channel === undefined) return;
  const kept = await channel.postMessage(text === null ? { op: 'remove', key } : { op: 'keep', key, text });
  if (kept !== true) throw new DOMException('the record could not be kept on disk', 'QuotaExceededError');
}

/** Puts back into `storage` what the durable copy holds and it lost. */
async function recoverRecords(storage: () => Storage): Promise<void> {
  const channel = recordsChannel();
  if (channel === undefined) return;
  try {
    const kept = (await channel.postMessage({ op: 'read' })) as Record<string, string | null> | null;
    for (const [key, text] of Object.entries(kept ?? {})) {
      if (storage().getItem(key) === text) continue;
      if (text === null) storage().removeItem(key);
      else if (typeof text === 'string') storage().setItem(key, text);
    }
  } catch {
    // what cannot be put back stays as the local storage has it
  }
}

/** The web view's local storage for this origin. A refused or full storage rejects the operation. */
export function localStorageStore(): KeyValueStore {
  // looked up on every call: reaching window.localStorage itself throws when storage is switched off
  const storage = () => window.localStorage;
  let recovered: Promise<void> | undefined;
  const ready = () => (recovered ??= recoverRecords(storage));
  const makeRoom = async (bytes: number) => {
    if (!(await diskHasRoom(bytes))) throw new DOMException('the disk is full', 'QuotaExceededError');
  };
  /** Writes `text` (null: removes) durably first, and takes the durable copy back if the storage refuses. */
  const write = async (key: string, text: string | null) => {
    await ready();
    await makeRoom(text === null ? 0 : 2 * (key.length + text.length));
    const before = storage().getItem(key);
    await keepDurably(key, text);
    try {
      if (text === null) storage().removeItem(key);
      else storage().setItem(key, text);
    } catch (error) {
      await keepDurably(key, before).catch(() => undefined);
      throw error;
    }
  };
  return {
    get: async (key) => {
      await ready();
      return storage().getItem(key);
    },
    set: (key, text) => write(key, text),
    remove: (key) => write(key, null),
  };
}

let current: KeyValueStore | undefined;

/** Replaces the store the record operations use (tests hand in a memory store). */
export function setStore(store: KeyValueStore): void {
  current = store;
}

/** The store in use: the web view's local storage unless another was set. */
export function getStore(): KeyValueStore {
  current ??= localStorageStore();
  return current;
}

let tail: Promise<unknown> = Promise.resolve();

/**
 * Runs `sequence` once every sequence started before it has ended, so that no two sequences
 * interleave their store operations even when the store answers late. A failed sequence
 * rejects to its caller and does not hold up the ones after it.
 */
export function inSequence<T>(sequence: () => Promise<T>): Promise<T> {
  const result = tail.then(sequence);
  tail = result.catch(() => undefined);
  return result;
}
