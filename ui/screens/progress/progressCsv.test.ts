import { describe, expect, it } from 'vitest';
import { EMPTY_OVERVIEW } from '../../../rules';
import { progressCsv } from './progressCsv';

describe('Lernstand as CSV', () => {
  it('gives each direction played its own rows, quotes what would split a cell and keeps formula-like texts as text', () => {
    const csv = progressCsv({
      directions: [
        { direction: 'DE→EN', total: { met: 2, learned: 1, due: 0 }, categories: [{ name: 'Klasse 5a; Teil "B"', met: 2, learned: 1, due: 0 }] },
        { direction: 'EN→DE', total: { met: 0, learned: 0, due: 0 }, categories: [] },
      ],
      mostMissed: [{ source: 'Klasse 5a; Teil "B"', de: '=SUMME(A1)', en: 'sum', misses: 4 }],
    });
    expect(csv).toBe(
      '\uFEFFRichtung;Kategorie;Paare gesehen;Paare gelernt;Paare jetzt fällig\r\n' +
        'DE→EN;Gesamt;2;1;0\r\n' +
        'DE→EN;"Klasse 5a; Teil ""B""";2;1;0\r\n' +
        '\r\n' +
        'Deutsch;Englisch;Kategorie;Verpasst\r\n' +
        `"'=SUMME(A1)";sum;"Klasse 5a; Teil ""B""";4\r\n`,
    );
  });

  it('has both headings even when nothing was played', () => {
    expect(progressCsv(EMPTY_OVERVIEW)).toBe(
      '\uFEFFRichtung;Kategorie;Paare gesehen;Paare gelernt;Paare jetzt fällig\r\n\r\nDeutsch;Englisch;Kategorie;Verpasst\r\n',
    );
  });
});
