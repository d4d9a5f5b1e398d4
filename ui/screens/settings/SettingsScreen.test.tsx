// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setStore } from '../../../storage';
import { createMemoryStore, type MemoryStore, type MemoryStoreOptions } from '../../../storage/testing/memoryStore';
import SettingsScreen from './SettingsScreen';

let root: HTMLElement;
let store: MemoryStore;

async function open(options: MemoryStoreOptions = {}) {
  store = createMemoryStore(options);
  setStore(store);
  await act(async () => {
    render(<SettingsScreen />, root);
  });
  await settle();
}

/** Lets the store's answers and the redraws they cause run. */
async function settle() {
  await act(async () => {
    await new Promise((done) => setTimeout(done, 0));
  });
}

beforeEach(() => {
  root = document.createElement('div');
  document.body.appendChild(root);
});
afterEach(() => {
  render(null, root);
  root.remove();
});

const field = () => root.querySelector<HTMLInputElement>('input.input')!;
const button = (label: string) =>
  [...root.querySelectorAll<HTMLElement>('.rune-button')].find((b) => b.textContent === label)!;
const dialog = () => document.querySelector<HTMLElement>('[role="dialog"]');

async function type(text: string) {
  await act(async () => {
    field().value = text;
    field().dispatchEvent(new Event('input', { bubbles: true }));
  });
}

/** Focuses the element and clicks it, as a pointer press does. */
async function press(element: HTMLElement) {
  await act(async () => {
    element.focus();
    element.click();
  });
  await settle();
}

async function key(type: 'keydown' | 'keyup', name: string, target: Element = document.activeElement!) {
  await act(async () => {
    target.dispatchEvent(new KeyboardEvent(type, { key: name, bubbles: true, cancelable: true }));
  });
}

describe('settings screen', () => {
  it('starts with the stored name, or empty with the placeholder', async () => {
    await open({ initial: { rw2_settings: '{"maxFails":3,"name":"  Åsa "}' } });
    expect(field().value).toBe('  Åsa ');
    render(null, root);
    await open();
    expect(field().value).toBe('');
    expect(field().placeholder).toBe('Dein Name …');
    expect(field().labels?.[0]?.textContent).toBe('Spielername');
  });

  it('saves the text exactly as typed, confirms, and hands the focus back when dismissed', async () => {
    await open({ initial: { rw2_settings: '{"direction":"EN→DE","maxFails":3}' } });
    await type(' Ragnar  ');
    const save = button('💾 Speichern');
    await press(save);

    expect(store.values.get('rw2_settings')).toBe('{"direction":"EN→DE","maxFails":3,"name":" Ragnar  "}');
    const box = dialog()!;
    expect(box.getAttribute('aria-modal')).toBe('true');
    expect(document.getElementById(box.getAttribute('aria-labelledby')!)?.textContent).toBe('Gespeichert');
    expect(document.getElementById(box.getAttribute('aria-describedby')!)?.textContent).toBe(
      'Dein Name wird in die Highscores übernommen.',
    );
    expect(document.activeElement?.textContent).toBe('OK');

    await key('keydown', 'Escape');
    expect(dialog()).toBeNull();
    expect(document.activeElement).toBe(save);
    expect(field().value).toBe(' Ragnar  ');
  });

  it('Enter in the field only leaves it and saves nothing', async () => {
    await open();
    await type('Ada');
    field().focus();
    await key('keydown', 'Enter');
    expect(document.activeElement).not.toBe(field());
    expect(store.values.has('rw2_settings')).toBe(false);
    expect(dialog()).toBeNull();
  });

  it('clears the list, keeps the name, and Enter on the box does not press the button again', async () => {
    await open({ initial: { rw2_settings: '{"name":"Ada"}', rw2_highscores: '[]' } });
    const clear = button('🧨 Score zurücksetzen');
    await press(clear);
    expect(store.values.has('rw2_highscores')).toBe(false);
    expect(store.values.get('rw2_settings')).toBe('{"name":"Ada"}');
    expect(dialog()?.textContent).toContain('Alle Highscores gelöscht.');

    // Enter goes down on the box and comes up on the button the focus returned to
    await key('keydown', 'Enter', dialog()!);
    expect(dialog()).toBeNull();
    expect(document.activeElement).toBe(clear);
    await key('keyup', 'Enter');
    expect(dialog()).toBeNull();
    expect(store.log.filter((op) => op.startsWith('remove'))).toHaveLength(1);

    // the "OK" button itself dismisses on Enter too; each press shows the box again
    await press(clear);
    await key('keydown', 'Enter');
    await key('keyup', 'Enter');
    expect(dialog()).toBeNull();
    expect(document.activeElement).toBe(clear);
    expect(field().value).toBe('Ada');
  });

  it('tells the player when the store refuses, keeps the field, and a later try succeeds', async () => {
    await open({ fail: ['set', 'remove'], initial: { rw2_highscores: '[]' } });
    await type('Ada');
    const title = () => document.getElementById(dialog()!.getAttribute('aria-labelledby')!)?.textContent;
    const dismiss = () => key('keydown', 'Escape');

    await press(button('💾 Speichern'));
    expect(title()).toBe('Nicht gespeichert');
    expect(dialog()!.textContent).toContain('Dein Name konnte nicht gespeichert werden.');
    await dismiss();
    await press(button('🧨 Score zurücksetzen'));
    expect(title()).toBe('Nicht zurückgesetzt');
    await dismiss();
    expect(field().value).toBe('Ada');
    expect([...store.values.keys()]).toEqual(['rw2_highscores']);

    store.failing.clear();
    await press(button('💾 Speichern'));
    expect(title()).toBe('Gespeichert');
    await dismiss();
    await press(button('🧨 Score zurücksetzen'));
    expect(title()).toBe('Zurückgesetzt');
    expect(store.values.get('rw2_settings')).toBe('{"name":"Ada"}');
    expect(store.values.has('rw2_highscores')).toBe(false);
  });

  it('a stored name too long to show comes in shortened; saving it makes room in a full storage', async () => {
    const huge = 'Ragnar'.repeat(200_000);
    await open({ initial: { rw2_settings: JSON.stringify({ name: huge, maxFails: 3 }) }, quota: 1_300_000 });
    expect(field().value).toBe(`${huge.slice(0, 99)}…`);
    await press(button('💾 Speichern'));
    expect(store.values.get('rw2_settings')).toBe(`{"name":"${huge.slice(0, 99)}…","maxFails":3}`);
  });

  it('says a name is too long for the storage instead of asking for another try', async () => {
    const title = () => document.getElementById(dialog()!.getAttribute('aria-labelledby')!)?.textContent;
    await open({ quota: 50_000 });
    await type('x'.repeat(60_000));
    await press(button('💾 Speichern'));
    expect(title()).toBe('Nicht gespeichert');
    expect(dialog()!.textContent).toContain('Dein Name ist zu lang für den Speicher des Spiels. Kürze ihn auf höchstens 100 Zeichen');
    await key('keydown', 'Escape');

    // a short name refused for another reason keeps the usual advice
    store.failing.add('set');
    await type('Ada');
    await press(button('💾 Speichern'));
    expect(dialog()!.textContent).toContain('Versuch es gleich noch einmal.');
  });

  it('"Aussprache" shows the stored choice, stores a change at once, and takes a refused one back with a message', async () => {
    await open({ initial: { rw2_settings: '{"name":"Ada","pronunciation":"off"}' } });
    const choice = (label: string) => [...root.querySelectorAll<HTMLElement>('.pronunciationCard .choice')].find((b) => b.textContent === label)!;
    expect(choice('aus').getAttribute('aria-pressed')).toBe('true');
    await press(choice('nur mit 🔊'));
    expect(store.values.get('rw2_settings')).toBe('{"name":"Ada","pronunciation":"onPress"}');
    await press(choice('an'));
    expect(store.values.get('rw2_settings')).toBe('{"name":"Ada"}');
    store.failing.add('set');
    await press(choice('aus'));
    expect(choice('an').getAttribute('aria-pressed')).toBe('true');
    expect(dialog()?.textContent).toContain('Aussprache konnte nicht gespeichert werden');
  });
});
