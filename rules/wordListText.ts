// Reading an own word list from pasted or loaded text: one pair per line, German first,
// separated by a tab, a semicolon or a comma (whichever the text uses), fields in double
// quotes as spreadsheets export them. Every line that is not taken comes back with its
// number and the reason in plain German.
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

export interface WordListReading {
  /** the pairs the game takes, in the order of the text, each side trimmed */
  pairs: VocabularyPair[];
  rejected: RejectedLine[];
  separator: Separator;
  /** the first line named the two languages and was skipped */
  headerSkipped: boolean;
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

/** Lines that read as one pair under this separator. */
function fit(rows: Row[]): number {
  return rows.filter((row) => {
    const fields = usedFields(row);
    return !row.quoteProblem && fields.length === 2 && fields.every((field) => field.trim() !== '');
  }).length;
}

const GERMAN_NAMES = new Set(['deutsch', 'german', 'de', 'deu', 'ger']);
const ENGLISH_NAMES = new Set(['englisch', 'english', 'en', 'eng']);
const languageWord = (field: string) => field.toLowerCase().replace(/[^a-zäöüß]/g, '');

/** 'de-en' or 'en-de' when the row names the two languages, else null. */
function headerOrder(row: Row): 'de-en' | 'en-de' | null {
  const fields = usedFields(row);
  if (row.quoteProblem || fields.length !== 2) return null;
  const [first, second] = fields.map(languageWord) as [string, string];
  if (GERMAN_NAMES.has(first) && ENGLISH_NAMES.has(second)) return 'de-en';
  if (ENGLISH_NAMES.has(first) && GERMAN_NAMES.has(second)) return 'en-de';
  return null;
}

function spanned(row: Row): string {
  return `Zeilen ${row.firstLine} bis ${row.lastLine}`;
}

function rowProblem(row: Row, fields: string[], separator: Separator | null): string | null {
  if (row.quoteProblem === 'MissingQuotes') {
    const rest = row.lastLine > row.firstLine ? `; die ${spanned(row)} bleiben deshalb außen vor` : '';
    return `ein Anführungszeichen wird nicht geschlossen${rest}`;
  }
  if (row.quoteProblem) return 'nach einem schließenden Anführungszeichen geht der Text weiter';
  if (row.lastLine > row.firstLine) {
    return `ein Feld in Anführungszeichen geht über die ${spanned(row)}; ein Paar muss in einer Zeile stehen`;
  }
  if (fields.length < 2) {
    const missing = separator ? SEPARATOR_NAMES[separator] : 'Trennzeichen (Semikolon, Tabulator oder Komma)';
    return `kein ${missing} zwischen Deutsch und Englisch`;
  }
  if (fields.length > 2) {
    const hint = separator === ',' ? '; steht ein Komma im Wort, setze das Wort in Anführungszeichen' : '';
    return `mehr als zwei Spalten${hint}`;
  }
  return null;
}

/** Reads the pairs of a text; see the top of this file for the format. */
export function readWordListText(input: string): WordListReading {
  if (input.length > WORD_LIST_LIMITS.textLength) {
    const limit = WORD_LIST_LIMITS.textLength.toLocaleString('de-DE');
    return { pairs: [], rejected: [], separator: SEPARATORS[0]!, headerSkipped: false, textProblem: `Der Text ist zu lang: höchstens ${limit} Zeichen.` };
  }
  const text = normalizeText(input);
  const readings = SEPARATORS.map((separator) => {
    const rows = splitRows(text, separator);
    return { separator, rows, fit: fit(rows) };
  });
  // the separator under which most lines are pairs; ties go to the earlier one
  const best = readings.reduce((a, b) => (b.fit > a.fit ? b : a));
  const { separator } = best;
  // with no line that reads as a pair, no separator can be named as the one missing
  const knownSeparator = best.fit > 0 ? separator : null;
  const rows = best.rows.filter((row) => !isBlank(row));

  const order = rows.length > 0 ? headerOrder(rows[0]!) : null;
  const body = order ? rows.slice(1) : rows;
  const pairs: VocabularyPair[] = [];
  const rejected: RejectedLine[] = [];
  const firstLineOf = new Map<string, number>();
  for (const row of body) {
    const fields = usedFields(row).map((field) => field.trim());
    const reject = (reason: string) => rejected.push({ line: row.firstLine, text: row.text, reason });
    const problem = rowProblem(row, fields, knownSeparator);
    if (problem) {
      reject(problem);
      continue;
    }
    const [first, second] = fields as [string, string];
    const pair = order === 'en-de' ? { de: second, en: first } : { de: first, en: second };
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
  }
  return { pairs, rejected, separator, headerSkipped: order !== null };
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
