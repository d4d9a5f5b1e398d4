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

  it('shows the best twenty of an oversized list and cuts texts too long to show', async () => {
    const many = Array.from({ length: 10_000 }, (_, i) => ({ name: `P${i}`, score: i % 500, date: '2024-05-01', direction: 'DE→EN', category: 'Alle' }));
    many[7_000] = { ...many[7_000]!, name: 'N'.repeat(4_000_000), score: 1_000, category: 'K'.repeat(300) };
    await open({ initial: { rw2_highscores: JSON.stringify(many) } });
    const shown = rows();
    expect(shown).toHaveLength(20);
    expect(shown[0]).toEqual(['rank:1.', `name:${'N'.repeat(99)}…`, 'score:1000', 'date:2024-05-01', 'direction:DE→EN', `category:${'K'.repeat(99)}…`]);
    // then the 499s in the order stored, ranked 2. to 20.
    expect(shown.slice(1).map((row) => row.slice(0, 3))).toEqual(
      [499, 999, 1499, 1999, 2499, 2999, 3499, 3999, 4499, 4999, 5499, 5999, 6499, 6999, 7499, 7999, 8499, 8999, 9499].map((i, n) => [
        `rank:${n + 2}.`,
        `name:P${i}`,
        'score:499',
      ]),
    );
  });
});

