// Where the parts of a round stand in the real window, read through WebDriver, and the check
// that a whole round lies in sight below the header without scrolling.
import { expect } from 'vitest';
import type { WebDriverSession } from './webdriver';

export interface Part {
  name: string;
  box: [number, number, number, number];
  /** what is drawn at the part's centre belongs to it */
  onTop: boolean;
}

export interface View {
  /** the client area under the header: left, top, right, bottom */
  area: [number, number, number, number];
  parts: Part[];
  /** scroll offsets of the game screen and of the page, and how far the screen could scroll */
  scroll: { screen: number; page: number; room: number };
}

export const TOP = "const top = [...document.querySelectorAll('.stack-entry')].pop();";

/** Where every part of the round stands, and how far anything is scrolled. */
export async function view(session: WebDriverSession): Promise<View> {
  return session.execute<View>(`${TOP}
    const part = (name, el) => {
      const r = el.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return { name, box: [r.left, r.top, r.right, r.bottom], onTop: !!hit && el.contains(hit) };
    };
    const all = (css, name) => [...top.querySelectorAll(css)].map((el, i) => part(name(el, i), el));
    const screen = top.querySelector('.screen');
    return {
      area: [0, top.querySelector('.header').getBoundingClientRect().bottom, innerWidth, innerHeight],
      parts: [
        ...all('.promptCard .prompt, .flames, .runeRow, .answer, .scoreLine, .soundSwitch', (el) => el.className.split(' ')[0]),
        ...all('.rune', (el, i) => 'rune ' + i),
        ...all('.key', (el) => 'key ' + el.getAttribute('aria-label')),
        ...all('.actions .rune-button, .choice, .categoryOpener', (el) => el.textContent.trim()),
      ],
      scroll: { screen: screen.scrollTop, page: scrollY, room: screen.scrollHeight - screen.clientHeight },
    };`);
}

export function expectWholeRoundInView(shown: View, size: { width: number; height: number }): void {
  expect(shown.area).toEqual([0, 64, size.width, size.height]);
  const [left, top, right, bottom] = shown.area;
  const outside = shown.parts.filter(({ box: [l, t, r, b] }) => l < left || t < top || r > right || b > bottom);
  expect(outside.map((p) => `${p.name} at ${p.box.map(Math.round).join(',')}`)).toEqual([]);
  // runes are checked by their pixels; everything else must be what the pointer reaches there
  expect(shown.parts.filter((p) => !p.onTop && !p.name.startsWith('rune')).map((p) => p.name)).toEqual([]);
  expect(shown.parts.filter((p) => p.name.startsWith('key '))).toHaveLength(30);
  expect(shown.parts.filter((p) => p.name.startsWith('rune '))).not.toHaveLength(0);
  expect(shown.scroll).toEqual({ screen: 0, page: 0, room: 0 });
}

export const centre = (part: Part): [number, number] => [(part.box[0] + part.box[2]) / 2, (part.box[1] + part.box[3]) / 2];

export function partNamed(shown: View, name: string): Part {
  const found = shown.parts.find((p) => p.name === name);
  if (!found) throw new Error(`no part "${name}" in ${shown.parts.map((p) => p.name).join(', ')}`);
  return found;
}

