// The Lernstand as a file a teacher opens in a spreadsheet: semicolons, German headings,
// UTF-8 with a byte order mark so that umlauts survive, lines ended by CR LF. Each file says
// whose progress it holds and from when, in its name and in its first lines.
import Papa from 'papaparse';
import type { ProgressOverview } from '../../../rules';

export const CSV_MEDIA_TYPE = 'text/csv;charset=utf-8';
const BYTE_ORDER_MARK = '\uFEFF';

/** One player's Lernstand, under the name shown for them. */
export interface PlayerOverview {
  name: string;
  overview: ProgressOverview;
}

/** The calendar day of `now` where the player is, as YYYY-MM-DD. */
export function localDate(now: Date): string {
  const two = (n: number) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}

// characters no desktop allows in a file name, and dots or spaces that some drop at its ends
const UNSAFE_IN_FILE_NAMES = /[<>:"/\\|?*\u0000-\u001F\u007F]/g;
const NAME_PART_LENGTH = 40;

/** "Lernstand_Mia_2026-05-04.csv", or for every player "Lernstand_alle_Spieler_2026-05-04.csv". */
export function csvFileName(player: string | 'everyone', date: string): string {
  if (player === 'everyone') return `Lernstand_alle_Spieler_${date}.csv`;
  const safe = [...player.replace(UNSAFE_IN_FILE_NAMES, '_').trim()].slice(0, NAME_PART_LENGTH).join('').replace(/^[.\s]+|[.\s]+$/g, '');
  return `Lernstand_${safe || 'Spieler'}_${date}.csv`;
}

const table = (fields: string[], data: (string | number)[][]) =>
  // a cell starting like a formula (=, +, -, @) is kept as text, never run by the spreadsheet;
  // a table without rows ends after its heading like any other
  Papa.unparse({ fields, data }, { delimiter: ';', newline: '\r\n', escapeFormulae: true }).replace(/\r\n$/, '');

/**
 * The date; a blank line; the counts of each direction a player played, its total first, then
 * per category; a blank line; then each player's pairs missed most often (both directions
 * together). Every row begins with the player's name.
 */
export function progressCsv(players: readonly PlayerOverview[], date: string): string {
  const heading = table(['Datum'], [[date]]);
  const counts = table(
    ['Spieler', 'Richtung', 'Kategorie', 'Paare gesehen', 'Paare gelernt', 'Paare jetzt fällig'],
    players.flatMap(({ name, overview }) =>
      overview.directions
        .filter((part) => part.total.met > 0)
        .flatMap(({ direction, total, categories }) => [
          [name, direction, 'Gesamt', total.met, total.learned, total.due],
          ...categories.map((category) => [name, direction, category.name, category.met, category.learned, category.due]),
        ]),
    ),
  );
  const missed = table(
    ['Spieler', 'Deutsch', 'Englisch', 'Kategorie', 'Verpasst'],
    players.flatMap(({ name, overview }) => overview.mostMissed.map((pair) => [name, pair.de, pair.en, pair.source, pair.misses])),
  );
  return `${BYTE_ORDER_MARK}${heading}\r\n\r\n${counts}\r\n\r\n${missed}\r\n`;
}
