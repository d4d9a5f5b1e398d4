import { describe, expect, it } from 'vitest';
import { nothingDueNotice, type DirectionDue } from './reviewNotice';

const NOW = new Date(2026, 4, 4, 15, 0);
const LATER_TODAY = new Date(2026, 4, 4, 18, 30);
const IN_TWO_DAYS = new Date(2026, 4, 6, 9, 5);
const none = (direction: string): DirectionDue => ({ direction, due: 0, next: null });

describe('the notice when "Wiederholen" has nothing due in the direction played', () => {
  it.each([
    [
      'nothing played anywhere, nothing playing meanwhile',
      none('DE→EN'),
      none('EN→DE'),
      null,
      'Zum Wiederholen gibt es noch nichts: Wörter kommen hierher, sobald du sie in einer Kategorie gespielt hast. Wähl bis dahin eine andere Kategorie.',
    ],
    [
      'a word due later here; the other direction, with nothing due, goes unmentioned',
      { direction: 'DE→EN', due: 0, next: LATER_TODAY },
      { direction: 'EN→DE', due: 0, next: IN_TWO_DAYS },
      'Tiere',
      'Gerade ist in Richtung DE→EN kein Wort zum Wiederholen fällig. Das nächste ist heute um 18:30 Uhr dran. Bis dahin spielst du „Tiere“.',
    ],
    [
      'a word due later here, words due now the other way',
      { direction: 'DE→EN', due: 0, next: IN_TWO_DAYS },
      { direction: 'EN→DE', due: 3, next: NOW },
      null,
      'Gerade ist in Richtung DE→EN kein Wort zum Wiederholen fällig. Das nächste ist am 06.05.2026 um 09:05 Uhr dran. ' +
        'Wähl bis dahin eine andere Kategorie. In Richtung EN→DE sind 3 Wörter fällig.',
    ],
    [
      'never played here, played the other way with nothing due yet',
      none('EN→DE'),
      { direction: 'DE→EN', due: 0, next: IN_TWO_DAYS },
      'Alle',
      'In Richtung EN→DE gibt es noch nichts zum Wiederholen: Wörter kommen hierher, sobald du sie in dieser Richtung gespielt hast. ' +
        'Bis dahin spielst du „Alle“. In Richtung DE→EN ist das nächste am 06.05.2026 um 09:05 Uhr dran.',
    ],
  ])('%s', (_, here, other, playing, notice) => {
    expect(nothingDueNotice(here, other, NOW, playing)).toBe(notice);
  });
});
