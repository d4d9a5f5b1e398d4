// A small W3C WebDriver client over fetch: just the commands the desktop tests use.

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

/** Key values of the WebDriver key table that the tests press. */
export const KEYS = {
  enter: '\uE007',
  backspace: '\uE003',
  control: '\uE009',
  alt: '\uE00A',
} as const;

export interface ElementRef {
  [ELEMENT_KEY]: string;
}

export class WebDriverError extends Error {
  constructor(
    readonly command: string,
    readonly status: number,
    readonly error: string,
    detail: string,
  ) {
    super(`${command}: ${status} ${error}: ${detail}`);
  }
}

// longer than any wait the tests make, shorter than a hung driver
const COMMAND_TIMEOUT_MS = 45_000;

async function call(method: string, url: string, body?: unknown, timeoutMs = COMMAND_TIMEOUT_MS): Promise<unknown> {
  const response = await fetch(url, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeoutMs),
  });
  const text = await response.text();
  let payload: { value?: unknown };
  try {
    payload = JSON.parse(text) as { value?: unknown };
  } catch {
    throw new WebDriverError(`${method} ${url}`, response.status, 'invalid response', text.slice(0, 200));
  }
  if (!response.ok) {
    const value = (payload.value ?? {}) as { error?: string; message?: string };
    throw new WebDriverError(`${method} ${url}`, response.status, value.error ?? 'unknown error', value.message ?? '');
  }
  return payload.value;
}

export interface NewSessionOptions {
  /** program the driver starts */
  binary: string;
  args: string[];
}

export class WebDriverSession {
  private constructor(
    private readonly base: string,
    readonly id: string,
  ) {}

  static async create(driverUrl: string, options: NewSessionOptions): Promise<WebDriverSession> {
    const value = (await call('POST', `${driverUrl}/session`, {
      capabilities: {
        alwaysMatch: { 'webkitgtk:browserOptions': { binary: options.binary, args: options.args } },
      },
    })) as { sessionId: string };
    return new WebDriverSession(`${driverUrl}/session/${value.sessionId}`, value.sessionId);
  }

  private send(method: string, path: string, body?: unknown, timeoutMs?: number): Promise<unknown> {
    return call(method, `${this.base}${path}`, body, timeoutMs);
  }

  /** Ends the session: the driver closes the program's window. */
  async delete(timeoutMs?: number): Promise<void> {
    await this.send('DELETE', '', undefined, timeoutMs);
  }

  async navigate(url: string): Promise<void> {
    await this.send('POST', '/url', { url });
  }

  async currentUrl(): Promise<string> {
    return (await this.send('GET', '/url')) as string;
  }

  async back(): Promise<void> {
    await this.send('POST', '/back', {});
  }

  async title(): Promise<string> {
    return (await this.send('GET', '/title')) as string;
  }

  async windowHandles(): Promise<string[]> {
    return (await this.send('GET', '/window/handles')) as string[];
  }

  /** Closes the current window, as its close button does; the handles of those left. */
  async closeWindow(): Promise<string[]> {
    return (await this.send('DELETE', '/window')) as string[];
  }

  /** Sends the following commands to the window with this handle. */
  async switchToWindow(handle: string): Promise<void> {
    await this.send('POST', '/window', { handle });
  }

  /** Runs `script` as a function body in the page; `arguments` holds `args`. */
  async execute<T>(script: string, ...args: unknown[]): Promise<T> {
    return (await this.send('POST', '/execute/sync', { script, args })) as T;
  }

  /** Like execute; the script calls `arguments[arguments.length - 1](result)` when done. */
  async executeAsync<T>(script: string, ...args: unknown[]): Promise<T> {
    return (await this.send('POST', '/execute/async', { script, args })) as T;
  }

  async setScriptTimeout(ms: number): Promise<void> {
    await this.send('POST', '/timeouts', { script: ms });
  }

  async findElements(css: string): Promise<ElementRef[]> {
    return (await this.send('POST', '/elements', { using: 'css selector', value: css })) as ElementRef[];
  }

  async click(element: ElementRef): Promise<void> {
    await this.send('POST', `/element/${element[ELEMENT_KEY]}/click`, {});
  }

  async text(element: ElementRef): Promise<string> {
    return (await this.send('GET', `/element/${element[ELEMENT_KEY]}/text`)) as string;
  }

  /** Types `text` into a form field, key by key. */
  async typeInto(element: ElementRef, text: string): Promise<void> {
    await this.send('POST', `/element/${element[ELEMENT_KEY]}/value`, { text });
  }

  /** Presses and releases each key in turn, as the physical keyboard would. */
  async pressKeys(...keys: string[]): Promise<void> {
    const actions = keys.flatMap((value) => [
      { type: 'keyDown', value },
      { type: 'keyUp', value },
    ]);
    await this.send('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  /** Holds `modifier` while pressing `key`. */
  async pressChord(modifier: string, key: string): Promise<void> {
    const actions = [
      { type: 'keyDown', value: modifier },
      { type: 'keyDown', value: key },
      { type: 'keyUp', value: key },
      { type: 'keyUp', value: modifier },
    ];
    await this.send('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  /** PNG bytes of the window's content. */
  async screenshot(): Promise<Buffer> {
    return Buffer.from((await this.send('GET', '/screenshot')) as string, 'base64');
  }
}

export function isElementRef(value: unknown): value is ElementRef {
  return typeof value === 'object' && value !== null && ELEMENT_KEY in value;
}
