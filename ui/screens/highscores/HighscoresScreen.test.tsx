// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { setStore } from '../../../storage';
import { createMemoryStore, type MemoryStoreOptions } from '../../../storage/testing/memoryStore';
import HighscoresScreen from './HighscoresScreen';

const root = document.createElement('div');
document.body.appendChild(root);
afterEach(() => render(null, root));

async function open(options: MemoryStoreOptions) {
  setStore(createMemoryStore(options));
  await act(async () => {
    render(<HighscoresScreen />, root);
  });
  await act(async () => {
    await new Promise((done) => setTimeout(done, 0));
  });
}

const rows = () =>
  [...root.querySelectorAll('.row')].map((row) => [...row.children].map((cell) => `${cell.className}:${cell.textContent}`));
const emptyText = () => root.querySelector('.empty')?.textContent;

describe('highscores screen', () => {
  it('shows the stored entries in stored order, ranked by position, six cells each', async () => {
    const list = [
      { name: 'Ragnar', score: 12000, date: '2024-05-01', direction: 'DE→EN', category: 'Tiere' },
      { name: 'Unbekannt', score: 300, date: '2024-04-30', direction: 'EN→DE', category: 'Alle' },
      { name: 'Åsa', score: 300, date: '2024-05-02', direction: 'DE→EN', category: 'Essen & Trinken' },
    ];
    await open({ initial: { rw2_highscores: JSON.stringify(list) } });
    expect(root.querySelector('.title')?.textContent).toBe('Top 20');
    expect(emptyText()).toBeUndefined();
    expect(rows()).toEqual([
      ['rank:1.', 'name:Ragnar', 'score:12000', 'date:2024-05-01', 'direction:DE→EN', 'category:Tiere'],
      ['rank:2.', 'name:Unbekannt', 'score:300', 'date:2024-04-30', 'direction:EN→DE', 'category:Alle'],
      ['rank:3.', 'name:Åsa', 'score:300', 'date:2024-05-02', 'direction:DE→EN', 'category:Essen & Trinken'],
    ]);
  });

  it.each([
    ['nothing stored', {}],
    ['an empty stored list', { initial: { rw2_highscores: '[]' } }],
    ['a read that fails', { initial: { rw2_highscores: '[{"name":"A","score":1}]' }, fail: ['get'] }],
    ['a list that is no JSON', { initial: { rw2_highscores: '[{"name":' } }],
  ] as [string, MemoryStoreOptions][])('shows the empty state for %s', async (_, options) => {
    await open(options);
    expect(root.querySelector('.title')?.textContent).toBe('Top 20');
    expect(emptyText()).toBe('Noch keine Einträge.');
    expect(rows()).toEqual([]);
  });

  it('shows odd stored values as empty cells instead of failing', async () => {
    await open({ initial: { rw2_highscores: '[{"name":{"x":1},"score":"7","date":null}]' } });
    expect(rows()).toEqual([['rank:1.', 'name:', 'score:7', 'date:', 'direction:', 'category:']]);
  });
});
