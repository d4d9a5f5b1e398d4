// Reading an own word list from pasted or loaded text: one pair per line, German first,
// separated by a tab, a semicolon or a comma (whichever the text uses), fields in double
// quotes as spreadsheets export them. Columns after the first two (a page, a unit, a note)
// are left out; a first line that titles the columns is skipped, and when it names English
// first the columns are swapped. Every line that is not taken comes back with its number and
// the reason in plain German.
import Papa from 'papaparse';
import type { VocabularyPair } from './types';
import { pairKey, pairProblem, WORD_LIST_LIMITS } from './wordLists';

export type Separator = '\t' | ';' | ',';

/** In order of preference when two separators fit a text equally well. */
export const SEPARATORS: readonly Separator[] = Object.freeze(['\t', ';', ',']);

const SEPARATOR_NAMES: Record<Separator, string> = { '\t': 'Tabulator', ';': 'Semikolon', ',': 'Komma' };

export interface RejectedLine {
  /** counted from 1, blank lines included */
  line: number;
  /** the line as it stands in the text */
  text: string;
  reason: string;
}

/** A first line that names the columns and is not read as a pair. */
export interface WordListHeader {
  /** the line as it stands in the text */
  text: string;
  /** it names English first, so the first column is read as English */
  englishFirst: boolean;
}

export interface WordListReading {
  /** the pairs the game takes, in the order of the text, each side trimmed */
  pairs: VocabularyPair[];
  rejected: RejectedLine[];
  separator: Separator;
  /** the skipped first line, or null when the first line is read as a pair */
  header: WordListHeader | null;
  /** some taken line had columns after the first two, which were left out */
  extraColumnsIgnored: boolean;
  /** set when the text as a whole cannot be read; then nothing else is */
  textProblem?: string;
}

interface Row {
  fields: string[];
  firstLine: number;
  lastLine: number;
  text: string;
  quoteProblem?: 'MissingQuotes' | 'InvalidQuotes';
}

/** One text, one kind of line end, no byte order mark, composed umlauts. */
function normalizeText(text: string): string {
  return text.replace(/^\uFEFF/, '').replace(/\r\n?/g, '\n').normalize('NFC');
}

function splitRows(text: string, separator: Separator): Row[] {
  const rows: Row[] = [];
  let start = 0;
  let line = 1;
  Papa.parse<string[]>(text, {
    delimiter: separator,
    newline: '\n',
    quoteChar: '"',
    escapeChar: '"',
    step: ({ data, errors, meta }) => {
      const end = meta.cursor;
      const raw = text.slice(start, end).replace(/\n$/, '');
      const lines = raw.split('\n');
      const quoteError = errors.find((error) => error.code === 'MissingQuotes') ?? errors[0];
      rows.push({
        fields: data,
        firstLine: line,
        lastLine: line + lines.length - 1,
        text: lines[0]!,
        quoteProblem: quoteError?.code as Row['quoteProblem'],
      });
      line += lines.length;
      start = end;
    },
  });
  return rows;
}

const isBlank = (row: Row) => row.fields.every((field) => field.trim() === '');

/** The fields without empty ones at the end, as spreadsheets add for unused columns. */
function usedFields(row: Row): string[] {
  const fields = [...row.fields];
  while (fields.length > 2 && fields[fields.length - 1]!.trim() === '') fields.pop();
  return fields;
}

/** Whether the row's first two fields can be a pair; later columns do not matter. */
function readsAsPair(row: Row): boolean {
  const [first = '', second = ''] = row.fields;
  return !row.quoteProblem && row.fields.length >= 2 && first.trim() !== '' && second.trim() !== '';
}

/** Lines that read as a pair under this separator. */
const fit = (rows: Row[]) => rows.filter(readsAsPair).length;

const GERMAN_NAMES = new Set(['deutsch', 'german', 'de', 'deu', 'ger']);
const ENGLISH_NAMES = new Set(['englisch', 'english', 'en', 'eng']);
const COLUMN_WORDS = new Set([
  'wort', 'wörter', 'vokabel', 'vokabeln', 'begriff', 'begriffe', 'übersetzung', 'übersetzungen',
  'bedeutung', 'bedeutungen', 'term', 'terms', 'definition', 'definitions', 'word', 'words',
  'translation', 'translations',
]);

type ColumnTitle = 'de' | 'en' | 'other';

/** What a header field names, or null when it is no column title ("Deutsch (DE)", "Word" are). */
function columnTitle(field: string): ColumnTitle | null {
  const words = field.toLowerCase().split(/[^a-zäöüß]+/).filter((word) => word !== '');
  if (words.length === 0) return null;
  if (!words.every((word) => GERMAN_NAMES.has(word) || ENGLISH_NAMES.has(word) || COLUMN_WORDS.has(word))) return null;
  const german = words.some((word) => GERMAN_NAMES.has(word));
  const english = words.some((word) => ENGLISH_NAMES.has(word));
  return german === english ? 'other' : german ? 'de' : 'en';
}

/** The header when the first row titles its first two columns; later columns may say anything. */
function headerOf(row: Row): WordListHeader | null {
  if (!readsAsPair(row) || row.lastLine > row.firstLine) return null;
  const [first, second] = row.fields.slice(0, 2).map(columnTitle);
  if (!first || !second) return null;
  const englishFirst = (first === 'en' || second === 'de') && first !== 'de' && second !== 'en';
  return { text: row.text, englishFirst };
}

/**
 * How many columns the lines of a comma text have: the most usual number (the fewer of two
 * equally usual ones), or as many as the header has when that is more. A line with more has
 * a comma in a word far more often than one more column.
 */
function commaColumns(rows: Row[], headerRow: Row | null): number {
  const counts = new Map<number, number>();
  for (const row of rows) {
    const width = usedFields(row).length;
    if (width >= 2) counts.set(width, (counts.get(width) ?? 0) + 1);
  }
  let usual = 2;
  for (const [width, count] of counts) {
    const best = counts.get(usual) ?? 0;
    if (count > best || (count === best && width < usual)) usual = width;
  }
  return Math.max(usual, headerRow ? usedFields(headerRow).length : 0);
}

function spanned(row: Row): string {
  return `Zeilen ${row.firstLine} bis ${row.lastLine}`;
}

interface Columns {
  /** the separator when some line reads as a pair, else null */
  separator: Separator | null;
  /** the most columns a line of a comma text may have */
  commaColumns: number;
}

function rowProblem(row: Row, fields: string[], columns: Columns): string | null {
  if (row.quoteProblem === 'MissingQuotes') {
    const rest = row.lastLine > row.firstLine ? `; die ${spanned(row)} bleiben deshalb außen vor` : '';
    return `ein Anführungszeichen wird nicht geschlossen${rest}`;
  }
  if (row.quoteProblem) return 'nach einem schließenden Anführungszeichen geht der Text weiter';
  if (row.lastLine > row.firstLine) {
    return `ein Feld in Anführungszeichen geht über die ${spanned(row)}; ein Paar muss in einer Zeile stehen`;
  }
  const { separator } = columns;
  if (fields.length < 2) {
    const missing = separator ? SEPARATOR_NAMES[separator] : 'Trennzeichen (Semikolon, Tabulator oder Komma)';
    return `kein ${missing} zwischen Deutsch und Englisch`;
  }
  if (separator === ',' && fields.length > columns.commaColumns) {
    return `mehr Spalten als die übrigen Zeilen; steht ein Komma im Wort, setze das Wort in Anführungszeichen`;
  }
  return null;
}

/** Reads the pairs of a text; see the top of this file for the format. */
export function readWordListText(input: string): WordListReading {
  if (input.length > WORD_LIST_LIMITS.textLength) {
    const limit = WORD_LIST_LIMITS.textLength.toLocaleString('de-DE');
    return {
      pairs: [],
      rejected: [],
      separator: SEPARATORS[0]!,
      header: null,
      extraColumnsIgnored: false,
      textProblem: `Der Text ist zu lang: höchstens ${limit} Zeichen.`,
    };
  }
  const text = normalizeText(input);
  const readings = SEPARATORS.map((separator) => {
    const rows = splitRows(text, separator);
    return { separator, rows, fit: fit(rows) };
  });
  // the separator under which most lines are pairs; ties go to the earlier one
  const best = readings.reduce((a, b) => (b.fit > a.fit ? b : a));
  const { separator } = best;
  const rows = best.rows.filter((row) => !isBlank(row));

  const header = rows.length > 0 ? headerOf(rows[0]!) : null;
  const body = header ? rows.slice(1) : rows;
  const columns: Columns = {
    // with no line that reads as a pair, no separator can be named as the one missing
    separator: best.fit > 0 ? separator : null,
    commaColumns: commaColumns(body, header ? rows[0]! : null),
  };
  const pairs: VocabularyPair[] = [];
  const rejected: RejectedLine[] = [];
  const firstLineOf = new Map<string, number>();
  let extraColumnsIgnored = false;
  for (const row of body) {
    const fields = usedFields(row).map((field) => field.trim());
    const reject = (reason: string) => rejected.push({ line: row.firstLine, text: row.text, reason });
    const problem = rowProblem(row, fields, columns);
    if (problem) {
      reject(problem);
      continue;
    }
    const [first, second] = fields as [string, string];
    const pair = header?.englishFirst ? { de: second, en: first } : { de: first, en: second };
    const sideIssue = pairProblem(pair);
    if (sideIssue) {
      reject(sideIssue);
      continue;
    }
    const key = pairKey(pair);
    const earlier = firstLineOf.get(key);
    if (earlier !== undefined) {
      reject(`dasselbe Paar wie in Zeile ${earlier}`);
      continue;
    }
    firstLineOf.set(key, row.firstLine);
    pairs.push(pair);
    if (fields.length > 2) extraColumnsIgnored = true;
  }
  return { pairs, rejected, separator, header, extraColumnsIgnored };
}

/**
 * The text of a loaded file: UTF-8 with or without byte order mark; UTF-16 when it starts
 * with its byte order mark (a spreadsheet's "Unicode text"); otherwise, when the bytes are no
 * UTF-8, the Windows Western code page that older spreadsheet programs write.
 */
export function decodeWordListFile(bytes: Uint8Array): string {
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return new TextDecoder('utf-16le').decode(bytes);
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return new TextDecoder('utf-16be').decode(bytes);
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder('windows-1252').decode(bytes);
  }
}
