// Reading and pressing the game's screens through WebDriver. The screens mark their parts with
// class names (`prompt`, `answer`, `scoreLine`, `choiceActive`, …); the top of the navigation
// stack is the last `.stack-entry`.
import { waitFor } from '../support/processes';
import { isElementRef, type ElementRef, type WebDriverSession } from './webdriver';

export interface ShownScreen {
  /** route name of the top entry ("index", "game", …, or "not-found") */
  route: string;
  /** the header's level-1 heading, or null without a header bar */
  headerTitle: string | null;
  hasBackControl: boolean;
}

const TOP = "const top = [...document.querySelectorAll('.stack-entry')].pop();";

export async function shownScreen(session: WebDriverSession): Promise<ShownScreen | null> {
  return session.execute<ShownScreen | null>(`${TOP}
    if (!top) return null;
    const h1 = top.querySelector('.header h1');
    return {
      route: top.dataset.route,
      headerTitle: h1 ? h1.textContent : null,
      hasBackControl: !!top.querySelector('button[aria-label="Go back"]'),
    };`);
}

/** Whether the top screen is drawn visibly: a screen keeps its content hidden until its pictures are decoded. */
async function topDrawn(session: WebDriverSession): Promise<boolean> {
  return session.execute<boolean>(`${TOP}
    return !!top && ![top, ...top.querySelectorAll('.screen, .content')].some((e) => getComputedStyle(e).visibility === 'hidden');`);
}

/** Waits until `route` is the top screen and the player sees it. */
export async function waitForRoute(session: WebDriverSession, route: string): Promise<ShownScreen> {
  return waitFor(`the screen "${route}" shown`, async () => {
    const shown = await shownScreen(session);
    return shown?.route === route && (await topDrawn(session)) ? shown : undefined;
  });
}

/** Texts of the visible elements matching `css` in the top screen (or open dialog); a screen still drawn hidden shows none. */
export async function texts(session: WebDriverSession, css: string): Promise<string[]> {
  return session.execute<string[]>(
    `${TOP}
    return [...(top ?? document).querySelectorAll(arguments[0]), ...document.querySelectorAll('[role=dialog] ' + arguments[0])]
      .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden')
      .map((e) => e.textContent.trim());`,
    css,
  );
}

export async function textOf(session: WebDriverSession, css: string): Promise<string> {
  const found = await texts(session, css);
  if (found.length === 0) throw new Error(`nothing shown matches ${css}`);
  return found[0]!;
}

/** Waits until the first visible `css` element's text satisfies `accept`, and returns it. */
export async function waitForText(
  session: WebDriverSession,
  css: string,
  accept: (text: string) => boolean,
  what = css,
): Promise<string> {
  let last = '';
  try {
    return await waitFor(what, async () => {
      const found = await texts(session, css);
      last = found.join(' | ');
      return found.length > 0 && accept(found[0]!) ? found[0]! : undefined;
    });
  } catch (error) {
    throw new Error(`${(error as Error).message}; last seen: "${last}"`);
  }
}

/** The visible pressable element (a button) whose text or accessible name is `label`. */
export async function findButton(session: WebDriverSession, label: string): Promise<ElementRef> {
  return waitFor(`a button "${label}"`, async () => {
    const found = await session.execute<unknown>(
      `const dialog = document.querySelector('[role=dialog]');
      ${TOP}
      const scope = dialog ?? top ?? document;
      return [...scope.querySelectorAll('button, [role=button]')].find((e) =>
        e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden' &&
        ((e.getAttribute('aria-label') ?? e.textContent.trim()) === arguments[0])) ?? null;`,
      label,
    );
    return isElementRef(found) ? found : undefined;
  }, 10_000);
}

/** A real pointer click on the button, as the player makes it. */
export async function press(session: WebDriverSession, label: string): Promise<void> {
  await session.click(await findButton(session, label));
}

/**
 * Waits until the page has drawn `count` more frames: whatever an input made the page (and the
 * program, which the web view asks about links and windows as they happen) do has happened by
 * then, so a test can see that something did NOT happen.
 */
export async function framesDrawn(session: WebDriverSession, count = 2): Promise<void> {
  await session.executeAsync(
    `const done = arguments[arguments.length - 1];
    let left = arguments[0];
    const next = () => (--left <= 0 ? done(true) : requestAnimationFrame(next));
    requestAnimationFrame(next);`,
    count,
  );
}

/** Replaces the page's random source so that every draw takes the first element of its list. */
export async function steerDrawsToFirst(session: WebDriverSession): Promise<void> {
  await session.execute('Math.random = () => 0;');
}

/** Opens the settings screen if it is not shown, puts `name` into the name field and presses save. */
export async function submitName(session: WebDriverSession, name: string): Promise<void> {
  if ((await shownScreen(session))?.route !== 'settings') {
    await press(session, '⚙️ Einstellungen');
    await waitForRoute(session, 'settings');
  }
  const [field] = await session.findElements('.settings input');
  await session.execute("arguments[0].value = '';", field);
  await session.typeInto(field!, name);
  await press(session, '💾 Speichern');
}

/** The name in the stored settings record, if any. */
export async function storedName(session: WebDriverSession): Promise<string | undefined> {
  const text = await session.execute<string | null>("return localStorage.getItem('rw2_settings');");
  return text === null ? undefined : (JSON.parse(text) as { name?: string }).name;
}
