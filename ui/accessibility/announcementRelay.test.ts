// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FLOOD_CARRIES_MS, FLOOD_CHANGES, FLOOD_SETTLE_MS, MAX_ANNOUNCEMENT_BYTES, SETTLE_MS, relayAnnouncements } from './announcementRelay';

let root: HTMLElement;
let posted: string[];
let stop: () => void;
let draws: (() => void)[];
let settles: number[];

// mutation records are delivered in a microtask
const noticed = () => new Promise<void>((done) => queueMicrotask(done));
const draw = () => draws.splice(0).forEach((then) => then());
const delivered = async () => {
  await noticed();
  draw();
};

beforeEach(() => {
  root = document.createElement('div');
  document.body.appendChild(root);
  posted = [];
  draws = [];
  settles = [];
  stop = relayAnnouncements(root, { postMessage: (text) => posted.push(text) }, (then, settleMs) => {
    draws.push(then);
    settles.push(settleMs);
  });
});
afterEach(() => {
  stop();
  root.remove();
});

describe('the announcement relay', () => {
  it('says each new text of a live region once, as the round goes on', async () => {
    root.innerHTML = '<main><div class="liveRegion" role="status" aria-live="polite"></div><p>Rune</p></main>';
    const region = root.querySelector('.liveRegion')!;
    await delivered();
    expect(posted).toEqual([]); // an empty region says nothing

    for (const text of ['Übersetze: das Buch. Wort: Lücke Lücke.', 'Wort: Lücke O.', 'Wort: Lücke O.', 'Geschafft!']) {
      region.textContent = text;
      await delivered();
    }
    // the same text rendered again is no new announcement
    region.replaceChildren(document.createTextNode('Geschafft!'));
    root.querySelector('p')!.textContent = 'kein Teil einer Ansage';
    await delivered();
    expect(posted).toEqual(['Übersetze: das Buch. Wort: Lücke Lücke.', 'Wort: Lücke O.', 'Geschafft!']);
  });

  it('says a notice that appears with its text, and changes inside a region as the whole region', async () => {
    root.innerHTML = '<p aria-live="polite">Es werden <b>3</b> Paare übernommen.</p>';
    await delivered();
    root.querySelector('b')!.firstChild!.nodeValue = '4';
    await delivered();
    root.insertAdjacentHTML('beforeend', '<div role="status">Nichts fällig.</div><div aria-live="off">leise</div>');
    await delivered();
    expect(posted).toEqual(['Es werden 3 Paare übernommen.', 'Es werden 4 Paare übernommen.', 'Nichts fällig.']);
  });

  it('says several regions changed at once in document order, white space folded', async () => {
    root.innerHTML = '<div role="alert" id="a"></div><div role="status" id="b"></div>';
    await delivered();
    root.querySelector('#b')!.textContent = 'zweite';
    root.querySelector('#a')!.textContent = '  erste\n  Zeile ';
    await delivered();
    expect(posted).toEqual(['erste Zeile', 'zweite']);
  });

  it('posts once the change is drawn and reported, everything noticed until then in order', async () => {
    root.innerHTML = '<div role="status"></div>';
    await delivered();
    const region = root.firstElementChild!;
    region.textContent = 'Wort: B.';
    await noticed();
    region.textContent = 'Wort: BO.';
    await noticed();
    expect(posted).toEqual([]);
    draw();
    expect(posted).toEqual(['Wort: B.', 'Wort: BO.']);
    expect(draws).toEqual([]);
  });

  it('gives the screen reader longer before it speaks after an update that changes the state of many controls', async () => {
    const keys = Array.from({ length: FLOOD_CHANGES }, (_, i) => `<button>${i}</button>`).join('');
    root.innerHTML = `<div role="status"></div><div>${keys}</div>`;
    await delivered();
    const region = root.firstElementChild!;
    const buttons = [...root.querySelectorAll('button')];
    // a letter: one key switched off
    buttons[0]!.disabled = true;
    region.textContent = 'Wort: B.';
    await delivered();
    // the end of the round: the whole keyboard switched off
    for (const button of buttons) button.setAttribute('aria-disabled', 'true');
    region.textContent = 'Geschafft!';
    await delivered();
    expect(settles).toEqual([SETTLE_MS, FLOOD_SETTLE_MS]);
    expect(posted).toEqual(['Wort: B.', 'Geschafft!']);
  });

  it('still gives the longer time to a text that comes shortly after the flood, and not one that comes later', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    try {
      const keys = Array.from({ length: FLOOD_CHANGES }, (_, i) => `<button>${i}</button>`).join('');
      root.innerHTML = `<div role="status"></div><div>${keys}</div>`;
      await delivered();
      const region = root.firstElementChild!;
      for (const button of root.querySelectorAll('button')) button.setAttribute('aria-disabled', 'true');
      await delivered();
      vi.advanceTimersByTime(FLOOD_CARRIES_MS - 100);
      region.textContent = 'Geschafft!';
      await delivered();
      vi.advanceTimersByTime(200);
      region.textContent = 'Neue Runde.';
      await delivered();
      expect(settles).toEqual([FLOOD_SETTLE_MS, SETTLE_MS]);
      expect(posted).toEqual(['Geschafft!', 'Neue Runde.']);
    } finally {
      vi.useRealTimers();
    }
  });

  it('keeps hidden regions and hidden screens silent until they are shown', async () => {
    root.innerHTML = '<section aria-hidden="true"><div role="status">Wort: B.</div></section><p aria-live="polite" hidden>Name fehlt.</p>';
    await delivered();
    root.querySelector('section div')!.textContent = 'Wort: BO.';
    await delivered();
    expect(posted).toEqual([]);

    root.querySelector('section')!.removeAttribute('aria-hidden');
    root.querySelector('p')!.hidden = false;
    await delivered();
    expect(posted).toEqual(['Wort: BO.', 'Name fehlt.']);
  });

  it('cuts an overlong text to what the desktop program takes', async () => {
    root.innerHTML = `<div role="status">${'ä'.repeat(MAX_ANNOUNCEMENT_BYTES)}</div>`;
    await delivered();
    expect(posted).toHaveLength(1);
    const bytes = new TextEncoder().encode(posted[0]).length;
    expect(bytes).toBeLessThanOrEqual(MAX_ANNOUNCEMENT_BYTES);
    expect(bytes).toBeGreaterThan(MAX_ANNOUNCEMENT_BYTES - 10);
    expect(posted[0].endsWith('…')).toBe(true);
  });
});
