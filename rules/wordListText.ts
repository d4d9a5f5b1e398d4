// Reading an own word list from pasted or loaded text: one pair per line, German first,
// separated by a tab, a semicolon, " - " or a comma (whichever the text uses), fields in
// double quotes as spreadsheets export them. Columns after the first two (a page, a unit, a
// note) are left out; a first line that titles the columns is skipped, and when it names
// English first the columns are swapped. What spreadsheets and flash-card programs put
// before the pairs is followed, not read as pairs: a first line "sep=;" and settings lines
// such as "#separator:tab", "#html:true", "#columns:…" or "#tags column:3". HTML in the
// fields (tags, entities) is taken out when the file says it is HTML or plainly is. Every
// line that is not taken comes back with its number and the reason in plain German.
import { decodeHTML } from 'entities/decode';
import Papa from 'papaparse';
import type { VocabularyPair } from './types';
import { pairKey, pairProblem, WORD_LIST_LIMITS } from './wordLists';

/** Usually one of SEPARATORS; a "sep=" or settings line may name another. */
export type Separator = string;

/**
 * In order of preference when two separators fit a text equally well; " - " before the comma,
 * so that "gut, schön - good, nice" is one pair.
 */
export const SEPARATORS: readonly Separator[] = Object.freeze(['\t', ';', ' - ', ' – ', ',']);

const SEPARATOR_NAMES: Record<string, string> = {
  '\t': 'Tabulator',
  ';': 'Semikolon',
  ',': 'Komma',
  ' - ': 'Bindestrich mit Leerzeichen („ - “)',
  ' – ': 'Gedankenstrich mit Leerzeichen („ – “)',
  '|': 'senkrechter Strich („|“)',
  ':': 'Doppelpunkt',
  ' ': 'Leerzeichen',
};
const separatorName = (separator: Separator) => SEPARATOR_NAMES[separator] ?? `„${separator}“`;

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
  /** its number, counted from 1 (after a "sep=" or settings lines, not the first) */
  line: number;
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
  /** what was done beyond reading pairs (a "sep=" line, settings lines, HTML taken out), in plain German */
  notes: string[];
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

function splitRows(text: string, separator: Separator, dropped: ReadonlySet<number>): Row[] {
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
        fields: dropped.size === 0 ? data : data.filter((_, column) => !dropped.has(column)),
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
  return { text: row.text, line: row.firstLine, englishFirst };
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
    const missing = separator ? separatorName(separator) : 'Trennzeichen (Semikolon, Tabulator, Komma oder „ - “)';
    return `kein ${missing} zwischen Deutsch und Englisch`;
  }
  if (separator === ',' && fields.length > columns.commaColumns) {
    return `mehr Spalten als die übrigen Zeilen; steht ein Komma im Wort, setze das Wort in Anführungszeichen`;
  }
  return null;
}

/** What stands before the pairs: instructions for reading them, never pairs themselves. */
interface Preamble {
  /** leading lines that are instructions */
  lines: number;
  separator: Separator | null;
  /** what "#html:" says, or null when nothing does */
  html: boolean | null;
  /** the "#columns:" value, naming the columns in the file's order */
  columns: string | null;
  /** columns (from 0) that hold no side: an id, a note type, a deck, tags */
  dropped: Set<number>;
  notes: string[];
}

const SEPARATOR_WORDS: Record<string, Separator> = { tab: '\t', comma: ',', semicolon: ';', space: ' ', pipe: '|', colon: ':' };
const DROPPED_COLUMNS: Record<string, string> = {
  'guid column': 'Kennung',
  'notetype column': 'Notiztyp',
  'deck column': 'Stapel',
  'tags column': 'Schlagwörter',
};
// Excel's and other spreadsheets' first line naming the separator
const SEP_LINE = /^"?sep=([^"]{1,3})"?$/i;
const SETTINGS_LINE = /^#([a-z][a-z ]*):(.*)$/i;

const shortLine = (line: string) => {
  const shown = line.replaceAll('\t', ' ');
  return shown.length > 30 ? `${shown.slice(0, 29)}…` : shown;
};

function readPreamble(lines: readonly string[]): Preamble {
  const preamble: Preamble = { lines: 0, separator: null, html: null, columns: null, dropped: new Set(), notes: [] };
  const sep = SEP_LINE.exec(lines[0] ?? '');
  if (sep) {
    preamble.separator = sep[1]!;
    preamble.lines = 1;
    preamble.notes.push(
      `Die erste Zeile „${shortLine(lines[0]!)}“ legt das Trennzeichen fest (${separatorName(sep[1]!)}) und wird nicht als Paar gelesen.`,
    );
  }
  const settings: string[] = [];
  const droppedNames: string[] = [];
  for (let at = preamble.lines; at < lines.length; at++) {
    const setting = SETTINGS_LINE.exec(lines[at]!);
    if (!setting) break;
    preamble.lines = at + 1;
    settings.push(`„${shortLine(lines[at]!)}“`);
    const key = setting[1]!.trim().toLowerCase();
    const value = setting[2]!;
    if (key === 'separator') {
      const word = value.trim().toLowerCase();
      preamble.separator = SEPARATOR_WORDS[word] ?? (value.length === 1 ? value : preamble.separator);
    } else if (key === 'html') {
      const word = value.trim().toLowerCase();
      if (word === 'true' || word === 'false') preamble.html = word === 'true';
    } else if (key === 'columns') {
      preamble.columns = value;
    } else if (key in DROPPED_COLUMNS) {
      const column = Number(value.trim());
      if (Number.isInteger(column) && column >= 1) {
        preamble.dropped.add(column - 1);
        droppedNames.push(`Spalte ${column} (${DROPPED_COLUMNS[key]})`);
      }
    }
  }
  if (settings.length > 0) {
    preamble.notes.push(`Einstellungszeilen am Anfang werden befolgt und nicht als Paare gelesen: ${settings.join(', ')}.`);
  }
  if (droppedNames.length > 0) preamble.notes.push(`Nicht übernommen, wie die Einstellungen sagen: ${droppedNames.join(', ')}.`);
  return preamble;
}

// Tags and entities of HTML as flash-card programs write it into fields: "<b>groß</b>", "the&nbsp;cat".
const HTML_TAG = /<\/?(?:a|b|i|u|s|em|strong|br|div|span|p|font|sub|sup|img|small|big|mark|li|ul|ol|hr|code)\b[^>]*>/i;
const ENTITY = /&(?:[a-z][a-z0-9]{1,31}|#\d{1,7}|#x[0-9a-f]{1,6});/gi;
const isEntity = (text: string) => decodeHTML(text) !== text;
const looksLikeHtml = (text: string) => HTML_TAG.test(text) || (text.match(ENTITY) ?? []).some(isEntity);

// An entity's ";" is no separator: it stands in as this character until the fields are split.
const ENTITY_END = '\u0001';
const protectEntities = (text: string) => text.replace(ENTITY, (entity) => (isEntity(entity) ? `${entity.slice(0, -1)}${ENTITY_END}` : entity));

/** A field's text without HTML: breaks and block ends become spaces, other tags go, entities are decoded. */
function fromHtml(field: string): string {
  const text = field
    .replaceAll(ENTITY_END, ';')
    .replace(/<br\s*\/?>|<\/(?:div|p|li)>/gi, ' ')
    .replace(/<!--[\s\S]*?-->|<\/?[a-z][^>]*>/gi, '');
  return decodeHTML(text).replace(/\s+/g, ' ').trim();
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
      notes: [],
      textProblem: `Der Text ist zu lang: höchstens ${limit} Zeichen.`,
    };
  }
  const lines = normalizeText(input).split('\n');
  const preamble = readPreamble(lines);
  // the instructions become blank lines, so that every line keeps its number
  const plain = lines.map((line, at) => (at < preamble.lines ? '' : line)).join('\n');
  const html = preamble.html ?? looksLikeHtml(plain);
  const text = html ? protectEntities(plain) : plain;
  const readings = (preamble.separator ? [preamble.separator] : SEPARATORS).map((separator) => {
    const rows = splitRows(text, separator, preamble.dropped);
    return { separator, rows, fit: fit(rows) };
  });
  // the separator under which most lines are pairs; ties go to the earlier one
  const best = readings.reduce((a, b) => (b.fit > a.fit ? b : a));
  const { separator } = best;
  let rows = best.rows.filter((row) => !isBlank(row));
  const notes = [...preamble.notes];
  if (!preamble.separator && (separator === ' - ' || separator === ' – ') && best.fit > 0) {
    notes.push(`Deutsch und Englisch sind durch „${separator}“ getrennt.`);
  }

  if (html) {
    let changed = false;
    rows = rows.map((row) => {
      const fields = row.fields.map((field) => {
        if (!field.includes('<') && !field.includes('&')) return field;
        const plain = fromHtml(field);
        changed ||= plain !== field.trim();
        return plain;
      });
      return { ...row, fields };
    });
    if (changed) notes.push('HTML-Auszeichnungen (etwa <b> oder <br>) und HTML-Zeichen (etwa &nbsp;) werden aus den Wörtern entfernt.');
  }

  const columnsHeader = preamble.columns === null ? null : headerOfColumns(preamble.columns, separator, preamble.dropped);
  if (columnsHeader?.englishFirst) notes.push('Die Einstellung „#columns“ nennt Englisch zuerst: Die erste Spalte wird als Englisch, die zweite als Deutsch gelesen.');
  const header = columnsHeader === null && rows.length > 0 ? headerOf(rows[0]!) : null;
  const englishFirst = (columnsHeader ?? header)?.englishFirst ?? false;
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
    const reject = (reason: string) => rejected.push({ line: row.firstLine, text: row.text.replaceAll(ENTITY_END, ';'), reason });
    const problem = rowProblem(row, fields, columns);
    if (problem) {
      reject(problem);
      continue;
    }
    const [first, second] = fields as [string, string];
    const pair = englishFirst ? { de: second, en: first } : { de: first, en: second };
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
  return { pairs, rejected, separator, header, extraColumnsIgnored, notes };
}

/** What a "#columns:" setting says of the first two columns that hold sides, when it titles them. */
function headerOfColumns(value: string, separator: Separator, dropped: ReadonlySet<number>): WordListHeader | null {
  const names = value.split(separator).filter((_, column) => !dropped.has(column));
  const row: Row = { fields: names, firstLine: 1, lastLine: 1, text: value };
  return headerOf(row);
}

/**
 * UTF-16 written without a byte order mark: in text of Latin letters every other byte is
 * zero, the high one, while UTF-8 and the code pages have no zero bytes at all. Looks at the
 * first few thousand bytes.
 */
function utf16WithoutMark(bytes: Uint8Array): 'utf-16le' | 'utf-16be' | null {
  const length = Math.min(bytes.length, 4096) & ~1;
  if (length < 4) return null;
  let evenZeros = 0;
  let oddZeros = 0;
  for (let at = 0; at < length; at += 2) {
    if (bytes[at] === 0) evenZeros++;
    if (bytes[at + 1] === 0) oddZeros++;
  }
  const units = length / 2;
  if (oddZeros >= units / 4 && evenZeros <= units / 50) return 'utf-16le';
  if (evenZeros >= units / 4 && oddZeros <= units / 50) return 'utf-16be';
  return null;
}

/**
 * The text of a loaded file: UTF-8 with or without byte order mark; UTF-16 when it starts
 * with its byte order mark (a spreadsheet's "Unicode text") or, without one, when its zero
 * bytes show it; otherwise, when the bytes are no UTF-8, the Windows Western code page that
 * older spreadsheet programs write.
 */
export function decodeWordListFile(bytes: Uint8Array): string {
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return new TextDecoder('utf-16le').decode(bytes);
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return new TextDecoder('utf-16be').decode(bytes);
  const utf16 = utf16WithoutMark(bytes);
  if (utf16) return new TextDecoder(utf16).decode(bytes);
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder('windows-1252').decode(bytes);
  }
}
