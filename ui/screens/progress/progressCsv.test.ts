import { describe, expect, it } from 'vitest';
import { EMPTY_OVERVIEW } from '../../../rules';
import { csvFileName, localDate, progressCsv } from './progressCsv';

describe('Lernstand as CSV', () => {
  it('names the player on every row, gives each direction played its own rows, quotes what would split a cell and keeps formula-like texts as text', () => {
    const csv = progressCsv(
      [
        {
          name: 'Mia',
          overview: {
            directions: [
              { direction: 'DE→EN', total: { met: 2, learned: 1, due: 0 }, categories: [{ name: 'Klasse 5a; Teil "B"', met: 2, learned: 1, due: 0 }] },
              { direction: 'EN→DE', total: { met: 0, learned: 0, due: 0 }, categories: [] },
            ],
            mostMissed: [{ source: 'Klasse 5a; Teil "B"', de: '=SUMME(A1)', en: 'sum', misses: 4 }],
          },
        },
        {
          name: '@Ben',
          overview: {
            directions: [{ direction: 'EN→DE', total: { met: 1, learned: 0, due: 1 }, categories: [{ name: 'Tiere', met: 1, learned: 0, due: 1 }] }],
            mostMissed: [],
          },
        },
      ],
      '2026-05-04',
    );
    expect(csv).toBe(
      '\uFEFFDatum\r\n2026-05-04\r\n\r\n' +
        'Spieler;Richtung;Kategorie;Paare gesehen;Paare gelernt;Paare jetzt fällig\r\n' +
        'Mia;DE→EN;Gesamt;2;1;0\r\n' +
        'Mia;DE→EN;"Klasse 5a; Teil ""B""";2;1;0\r\n' +
        `"'@Ben";EN→DE;Gesamt;1;0;1\r\n` +
        `"'@Ben";EN→DE;Tiere;1;0;1\r\n` +
        '\r\n' +
        'Spieler;Deutsch;Englisch;Kategorie;Verpasst\r\n' +
        `Mia;"'=SUMME(A1)";sum;"Klasse 5a; Teil ""B""";4\r\n`,
    );
  });

  it('has every heading even when nothing was played', () => {
    expect(progressCsv([{ name: 'Mia', overview: EMPTY_OVERVIEW }], '2026-05-04')).toBe(
      '\uFEFFDatum\r\n2026-05-04\r\n\r\nSpieler;Richtung;Kategorie;Paare gesehen;Paare gelernt;Paare jetzt fällig\r\n\r\nSpieler;Deutsch;Englisch;Kategorie;Verpasst\r\n',
    );
  });

  it.each([
    ['Mia', 'Lernstand_Mia_2026-05-04.csv'],
    ['Jörg-Ölaf Weiß', 'Lernstand_Jörg-Ölaf Weiß_2026-05-04.csv'],
    ['Klasse 5/a: "Gruppe" B?', 'Lernstand_Klasse 5_a_ _Gruppe_ B__2026-05-04.csv'],
    ['..', 'Lernstand_Spieler_2026-05-04.csv'],
    ['   ', 'Lernstand_Spieler_2026-05-04.csv'],
    ['x'.repeat(200), `Lernstand_${'x'.repeat(40)}_2026-05-04.csv`],
  ])('names the file after the player %j and the day, with what no desktop allows in a file name replaced', (name, file) => {
    expect(csvFileName(name, '2026-05-04')).toBe(file);
  });

  it('names the file of every player and takes the day where the player is', () => {
    expect(csvFileName('everyone', '2026-05-04')).toBe('Lernstand_alle_Spieler_2026-05-04.csv');
    expect(localDate(new Date(2026, 0, 9, 23, 59))).toBe('2026-01-09');
  });
});
