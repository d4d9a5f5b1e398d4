import { describe, expect, it } from 'vitest';
import { progressCsv } from './progressCsv';

describe('Lernstand as CSV', () => {
  it('quotes what would split a cell and keeps formula-like texts as text', () => {
    const csv = progressCsv({
      total: { met: 2, learned: 1, due: 0 },
      categories: [{ name: 'Klasse 5a; Teil "B"', met: 2, learned: 1, due: 0 }],
      mostMissed: [{ source: 'Klasse 5a; Teil "B"', de: '=SUMME(A1)', en: 'sum', misses: 4 }],
    });
    expect(csv).toBe(
      '\uFEFFKategorie;Paare gesehen;Paare gelernt;Paare jetzt fällig\r\n' +
        'Gesamt;2;1;0\r\n' +
        '"Klasse 5a; Teil ""B""";2;1;0\r\n' +
        '\r\n' +
        'Deutsch;Englisch;Kategorie;Verpasst\r\n' +
        `"'=SUMME(A1)";sum;"Klasse 5a; Teil ""B""";4\r\n`,
    );
  });

  it('has both headings even when nothing was played', () => {
    expect(progressCsv({ total: { met: 0, learned: 0, due: 0 }, categories: [], mostMissed: [] })).toBe(
      '\uFEFFKategorie;Paare gesehen;Paare gelernt;Paare jetzt fällig\r\nGesamt;0;0;0\r\n\r\nDeutsch;Englisch;Kategorie;Verpasst\r\n',
    );
  });
});
