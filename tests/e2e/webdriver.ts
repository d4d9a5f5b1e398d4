// The WebDriver session of the desktop tests, through the `webdriver` client library: the
// commands the tests use, under the names they use them by.
import WebDriver, { ELEMENT_KEY, type Client } from 'webdriver';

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

// longer than any wait the tests make, shorter than a hung driver
const COMMAND_TIMEOUT_MS = 45_000;

export interface NewSessionOptions {
  /** program the driver starts */
  binary: string;
  args: string[];
}

function connection(driverUrl: string, timeoutMs: number) {
  const url = new URL(driverUrl);
  return {
    protocol: url.protocol.slice(0, -1),
    hostname: url.hostname,
    port: Number(url.port),
    path: '/',
    logLevel: 'silent' as const,
    connectionRetryTimeout: timeoutMs,
    // a command that timed out is not sent again: it may have had its effect
    connectionRetryCount: 0,
  };
}

export class WebDriverSession {
  private constructor(
    private readonly client: Client,
    private readonly driverUrl: string,
  ) {}

  get id(): string {
    return this.client.sessionId;
  }

  static async create(driverUrl: string, options: NewSessionOptions): Promise<WebDriverSession> {
    // the driver's own capability: which program it starts, with which arguments
    const capabilities = { 'webkitgtk:browserOptions': { binary: options.binary, args: options.args } };
    const client = await WebDriver.newSession({
      ...connection(driverUrl, COMMAND_TIMEOUT_MS),
      capabilities: capabilities as WebdriverIO.Capabilities,
    });
    return new WebDriverSession(client, driverUrl);
  }

  /** Ends the session: the driver closes the program's window. */
  async delete(timeoutMs = COMMAND_TIMEOUT_MS): Promise<void> {
    const client =
      timeoutMs === COMMAND_TIMEOUT_MS
        ? this.client
        : WebDriver.attachToSession({ ...connection(this.driverUrl, timeoutMs), sessionId: this.id });
    await client.deleteSession();
  }

  navigate(url: string): Promise<void> {
    return this.client.navigateTo(url);
  }

  currentUrl(): Promise<string> {
    return this.client.getUrl();
  }

  back(): Promise<void> {
    return this.client.back();
  }

  title(): Promise<string> {
    return this.client.getTitle();
  }

  windowHandles(): Promise<string[]> {
    return this.client.getWindowHandles();
  }

  /** Closes the current window, as its close button does; the handles of those left. */
  async closeWindow(): Promise<string[]> {
    // the protocol answers with the handles left; the client's typing says nothing
    return (await this.client.closeWindow()) as unknown as string[];
  }

  /** Sends the following commands to the window with this handle. */
  switchToWindow(handle: string): Promise<void> {
    return this.client.switchToWindow(handle);
  }

  /** Runs `script` as a function body in the page; `arguments` holds `args`. */
  execute<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.client.executeScript(script, args as object[]) as Promise<T>;
  }

  /** Like execute; the script calls `arguments[arguments.length - 1](result)` when done. */
  executeAsync<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.client.executeAsyncScript(script, args as object[]) as Promise<T>;
  }

  setScriptTimeout(ms: number): Promise<void> {
    return this.client.setTimeouts(undefined, undefined, ms);
  }

  async findElements(css: string): Promise<ElementRef[]> {
    return (await this.client.findElements('css selector', css)) as ElementRef[];
  }

  click(element: ElementRef): Promise<void> {
    return this.client.elementClick(element[ELEMENT_KEY]);
  }

  text(element: ElementRef): Promise<string> {
    return this.client.getElementText(element[ELEMENT_KEY]);
  }

  /** Types `text` into a form field, key by key. */
  typeInto(element: ElementRef, text: string): Promise<void> {
    return this.client.elementSendKeys(element[ELEMENT_KEY], text);
  }

  /** Presses and releases each key in turn, as the physical keyboard would. */
  pressKeys(...keys: string[]): Promise<void> {
    return this.keyActions(keys.flatMap((value) => [
      { type: 'keyDown', value },
      { type: 'keyUp', value },
    ]));
  }

  /** Holds `modifier` while pressing `key`. */
  pressChord(modifier: string, key: string): Promise<void> {
    return this.keyActions([
      { type: 'keyDown', value: modifier },
      { type: 'keyDown', value: key },
      { type: 'keyUp', value: key },
      { type: 'keyUp', value: modifier },
    ]);
  }

  /** Resizes the current window, as the player drags its edge. */
  async setWindowSize(width: number, height: number): Promise<void> {
    await this.client.setWindowRect(null, null, width, height);
  }

  /** PNG bytes of the window's content. */
  async screenshot(): Promise<Buffer> {
    return Buffer.from(await this.client.takeScreenshot(), 'base64');
  }

  private keyActions(actions: { type: 'keyDown' | 'keyUp'; value: string }[]): Promise<void> {
    return this.client.performActions([{ type: 'key', id: 'keyboard', actions }]);
  }
}

export function isElementRef(value: unknown): value is ElementRef {
  return typeof value === 'object' && value !== null && ELEMENT_KEY in value;
}
