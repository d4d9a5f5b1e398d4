// The Lernstand as a file a teacher opens in a spreadsheet: semicolons, German headings,
// UTF-8 with a byte order mark so that umlauts survive, lines ended by CR LF.
import Papa from 'papaparse';
import type { ProgressOverview } from '../../../rules';

export const CSV_FILE_NAME = 'Lernstand.csv';
export const CSV_MEDIA_TYPE = 'text/csv;charset=utf-8';
const BYTE_ORDER_MARK = '\uFEFF';

const table = (fields: string[], data: (string | number)[][]) =>
  // a cell starting like a formula (=, +, -, @) is kept as text, never run by the spreadsheet;
  // a table without rows ends after its heading like any other
  Papa.unparse({ fields, data }, { delimiter: ';', newline: '\r\n', escapeFormulae: true }).replace(/\r\n$/, '');

/**
 * The counts of each direction played, its total first, then per category; a blank line; then
 * the pairs missed most often (both directions together).
 */
export function progressCsv(overview: ProgressOverview): string {
  const counts = table(
    ['Richtung', 'Kategorie', 'Paare gesehen', 'Paare gelernt', 'Paare jetzt fällig'],
    overview.directions
      .filter((part) => part.total.met > 0)
      .flatMap(({ direction, total, categories }) => [
        [direction, 'Gesamt', total.met, total.learned, total.due],
        ...categories.map((category) => [direction, category.name, category.met, category.learned, category.due]),
      ]),
  );
  const missed = table(
    ['Deutsch', 'Englisch', 'Kategorie', 'Verpasst'],
    overview.mostMissed.map((pair) => [pair.de, pair.en, pair.source, pair.misses]),
  );
  return `${BYTE_ORDER_MARK}${counts}\r\n\r\n${missed}\r\n`;
}
