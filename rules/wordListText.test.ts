import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { decodeWordListFile, readWordListText, type Separator } from './wordListText';

interface Case {
  name: string;
  text: string;
  /** "German | English" */
  pairs: string[];
  /** line number and the reason, exactly */
  rejected?: [number, string][];
  separator?: Separator;
  /** the skipped first line, or null when it is read as a pair */
  header?: string | null;
  englishFirst?: boolean;
  extraColumnsIgnored?: boolean;
  /** what the preview says was done, exactly */
  notes?: string[];
}

const CASES: Case[] = [
  {
    name: 'a spreadsheet CSV export: byte order mark, header, CRLF, commas and quotes inside quotes',
    text:
      '\uFEFFDeutsch,Englisch\r\nder Hund,dog\r\n"Pass auf, sei vorsichtig",be careful\r\n' +
      '"Einen Augenblick bitte, Moment mal","just a minute"\r\n"das ""Extra""",the extra\r\n',
    pairs: ['der Hund | dog', 'Pass auf, sei vorsichtig | be careful', 'Einen Augenblick bitte, Moment mal | just a minute', 'das "Extra" | the extra'],
    separator: ',',
    header: 'Deutsch,Englisch',
    extraColumnsIgnored: false,
  },
  {
    name: 'a German spreadsheet export: semicolons, unused columns, blank rows, umlauts and ß',
    text: 'Deutsch;Englisch;;\r\nheiß;hot;;\r\n;;;\r\n\r\nGroßvater;grandfather;;\r\nÄpfel;apples;;\r\nÜBERALL;everywhere;;',
    pairs: ['heiß | hot', 'Großvater | grandfather', 'Äpfel | apples', 'ÜBERALL | everywhere'],
    separator: ';',
    header: 'Deutsch;Englisch;;',
    extraColumnsIgnored: false,
  },
  {
    name: 'cells copied from a spreadsheet: tabs, phrases with spaces, hyphens, apostrophes and commas',
    text: "das T-Shirt\tT-shirt\nWie geht's?\thow are you?\nEs ist halb drei, oder?\tit's half past two, isn't it?\n",
    pairs: ["das T-Shirt | T-shirt", "Wie geht's? | how are you?", "Es ist halb drei, oder? | it's half past two, isn't it?"],
    separator: '\t',
    header: null,
  },
  {
    name: 'a header naming English first swaps the columns',
    text: 'English;German\ndog;der Hund\n',
    pairs: ['der Hund | dog'],
    header: 'English;German',
    englishFirst: true,
  },
  {
    name: 'three columns with a header: the first two are taken, the page is left out',
    text: 'Deutsch;Englisch;Seite\r\nder Baum;tree;12\r\ndie Blume;flower;12\r\nder Wald;forest;13\r\n',
    pairs: ['der Baum | tree', 'die Blume | flower', 'der Wald | forest'],
    separator: ';',
    header: 'Deutsch;Englisch;Seite',
    englishFirst: false,
    extraColumnsIgnored: true,
  },
  {
    name: 'three columns without a header, exported with commas',
    text: 'der Baum,tree,Unit 3\n"Ja, gern",yes please,Unit 3\ndie Blume,flower,"Unit 4, Seite 2"\n',
    pairs: ['der Baum | tree', 'Ja, gern | yes please', 'die Blume | flower'],
    separator: ',',
    header: null,
    extraColumnsIgnored: true,
  },
  {
    name: 'a mix of two and three columns, and a line of one column',
    text: 'der Baum;tree;S. 12\nder Hund;dog\ndie Maus\ndie Katze;cat;Notiz: Plural cats\n',
    pairs: ['der Baum | tree', 'der Hund | dog', 'die Katze | cat'],
    rejected: [[3, 'kein Semikolon zwischen Deutsch und Englisch']],
    separator: ';',
    extraColumnsIgnored: true,
  },
  {
    name: 'a header of the third column only does not make the other lines wider',
    text: 'Deutsch,Englisch,\nder Baum,tree,12\nder Hund,dog,13\n',
    pairs: ['der Baum | tree', 'der Hund | dog'],
    header: 'Deutsch,Englisch,',
    extraColumnsIgnored: true,
  },
  {
    name: 'typed by hand: spaces around the separator, old Mac line ends, decomposed umlauts',
    text: 'der Hund ;  dog\rdas Ma\u0308dchen; girl',
    pairs: ['der Hund | dog', 'das Mädchen | girl'],
    header: null,
  },
  {
    name: 'bad lines, each with its number and reason; blank lines count',
    text: [
      'der Hund;dog',
      '',
      'die Katze',
      'das Café;café',
      ';cat',
      'der hund;DOG',
      'die Maus;mouse;Maus;',
      '123;456',
      'der Vogel;  ',
      'der\u200BFisch;fish',
      `${'sehr '.repeat(10)}lang;long`,
      'smørrebrød;open sandwich',
      'die Kuh;cow',
    ].join('\n'),
    pairs: ['der Hund | dog', 'die Maus | mouse', 'die Kuh | cow'],
    rejected: [
      [3, 'kein Semikolon zwischen Deutsch und Englisch'],
      [4, '„é“ in „das Café“ gibt es auf der Tastatur des Spiels nicht'],
      [5, 'die deutsche Seite ist leer'],
      [6, 'dasselbe Paar wie in Zeile 1'],
      [8, '„123“ hat keinen Buchstaben zum Raten'],
      [9, 'die englische Seite ist leer'],
      [10, '„der\u200BFisch“ enthält ein unsichtbares oder unlesbares Zeichen (U+200B)'],
      [11, '„sehr sehr sehr sehr sehr sehr…“ ist länger als 50 Zeichen'],
      [12, '„ø“ in „smørrebrød“ gibt es auf der Tastatur des Spiels nicht'],
    ],
  },
  {
    name: 'a comma inside an unquoted phrase of a comma file is not taken for a further column',
    text: 'der Hund,dog\nPass auf, sei vorsichtig,be careful\n',
    pairs: ['der Hund | dog'],
    rejected: [[2, 'mehr Spalten als die übrigen Zeilen; steht ein Komma im Wort, setze das Wort in Anführungszeichen']],
    separator: ',',
  },
  {
    name: 'a quote that is never closed takes the rest of the text with it',
    text: 'der Hund;dog\n"die Katze;cat\ndie Maus;mouse',
    pairs: ['der Hund | dog'],
    rejected: [[2, 'ein Anführungszeichen wird nicht geschlossen; die Zeilen 2 bis 3 bleiben deshalb außen vor']],
  },
  {
    name: 'a quoted line break spoils its pair, and the lines after it keep their numbers',
    text: 'der Hund;"dog\nhound"\ndie Katze;cat\ndas Café;café',
    pairs: ['die Katze | cat'],
    rejected: [
      [1, 'ein Feld in Anführungszeichen geht über die Zeilen 1 bis 2; ein Paar muss in einer Zeile stehen'],
      [4, '„é“ in „das Café“ gibt es auf der Tastatur des Spiels nicht'],
    ],
  },
  {
    name: 'without any separator, none can be named as missing',
    text: 'Hund\nKatze\n',
    pairs: [],
    rejected: [
      [1, 'kein Trennzeichen (Semikolon, Tabulator, Komma oder „ - “) zwischen Deutsch und Englisch'],
      [2, 'kein Trennzeichen (Semikolon, Tabulator, Komma oder „ - “) zwischen Deutsch und Englisch'],
    ],
  },
  {
    name: 'a first line of more than column titles is a pair',
    text: 'das Wort;the word\nder Hund;dog',
    pairs: ['das Wort | the word', 'der Hund | dog'],
    header: null,
  },
  { name: 'empty text', text: '\uFEFF\r\n\r\n', pairs: [], notes: [] },
];

const SETTINGS_NOTE = (...lines: string[]) =>
  `Einstellungszeilen am Anfang werden befolgt und nicht als Paare gelesen: ${lines.map((line) => `„${line}“`).join(', ')}.`;
const HTML_NOTE = 'HTML-Auszeichnungen (etwa <b> oder <br>) und HTML-Zeichen (etwa &nbsp;) werden aus den Wörtern entfernt.';

// What spreadsheets and flash-card programs write before and around the pairs.
const EXPORT_CASES: Case[] = [
  {
    name: 'a spreadsheet CSV whose first line names the separator, then a header',
    text: 'sep=;\r\nDeutsch;Englisch\r\nder Hund;dog\r\ngut, schön;good\r\n',
    pairs: ['der Hund | dog', 'gut, schön | good'],
    separator: ';',
    header: 'Deutsch;Englisch',
    notes: ['Die erste Zeile „sep=;“ legt das Trennzeichen fest (Semikolon) und wird nicht als Paar gelesen.'],
  },
  {
    name: 'a quoted "sep=" line naming the comma, which wins over semicolons in the words',
    text: '"sep=,"\nder Hund;der Rüde,dog\n',
    pairs: ['der Hund;der Rüde | dog'],
    separator: ',',
    notes: ['Die erste Zeile „"sep=,"“ legt das Trennzeichen fest (Komma) und wird nicht als Paar gelesen.'],
  },
  {
    name: 'a flash-card export: settings lines, HTML in the fields, a tags column',
    text:
      '#separator:tab\n#html:true\n#tags column:3\n' +
      '<b>groß</b>\tbig\tunit3\n' +
      'die&nbsp;Katze\tthe <i>cat</i>\tunit3\n' +
      '<div>das Haus</div><div>(Gebäude)</div>\thouse<br>home\t\n' +
      'Tom &amp; Jerry\tTom &amp; Jerry\tunit3\n',
    pairs: ['groß | big', 'die Katze | the cat', 'das Haus (Gebäude) | house home', 'Tom & Jerry | Tom & Jerry'],
    rejected: [],
    separator: '\t',
    header: null,
    extraColumnsIgnored: false,
    notes: [SETTINGS_NOTE('#separator:tab', '#html:true', '#tags column:3'), 'Nicht übernommen, wie die Einstellungen sagen: Spalte 3 (Schlagwörter).', HTML_NOTE],
  },
  {
    name: 'an export with id, note type and deck columns before the sides, and a line after the settings keeping its number',
    text:
      '#separator:Semicolon\n#html:false\n#guid column:1\n#notetype column:2\n#deck column:3\n' +
      'a1B2;Einfach;Englisch::Unit 3;der Hund;dog\nc3D4;Einfach;Englisch::Unit 3;die Maus\n',
    pairs: ['der Hund | dog'],
    rejected: [[7, 'kein Semikolon zwischen Deutsch und Englisch']],
    separator: ';',
    notes: [
      SETTINGS_NOTE('#separator:Semicolon', '#html:false', '#guid column:1', '#notetype column:2', '#deck column:3'),
      'Nicht übernommen, wie die Einstellungen sagen: Spalte 1 (Kennung), Spalte 2 (Notiztyp), Spalte 3 (Stapel).',
    ],
  },
  {
    name: '"#html:false" keeps what looks like HTML as it is',
    text: '#separator:tab\n#html:false\nder &amp;-Laut\tthe &amp; sound\n',
    pairs: ['der &amp;-Laut | the &amp; sound'],
    notes: [SETTINGS_NOTE('#separator:tab', '#html:false')],
  },
  {
    name: 'a "#columns" setting that names English first swaps the columns',
    text: '#separator:tab\n#columns:English\tGerman\ndog\tder Hund\n',
    pairs: ['der Hund | dog'],
    header: null,
    notes: [
      SETTINGS_NOTE('#separator:tab', '#columns:English German'),
      'Die Einstellung „#columns“ nennt Englisch zuerst: Die erste Spalte wird als Englisch, die zweite als Deutsch gelesen.',
    ],
  },
  {
    name: 'plainly HTML without any settings line',
    text: '<b>groß</b>;big\ndie&nbsp;Katze;cat\nder Hund;dog\n',
    pairs: ['groß | big', 'die Katze | cat', 'der Hund | dog'],
    separator: ';',
    notes: [HTML_NOTE],
  },
  {
    name: 'a "<" or "&" that is no HTML stays',
    text: 'a < b;a < b\nSalz & Pfeffer;salt & pepper\n',
    pairs: ['a < b | a < b', 'Salz & Pfeffer | salt & pepper'],
    notes: [],
  },
  {
    name: '" - " between term and definition, with commas and hyphens in the words',
    text: 'der Hund - dog\ngut, schön - good, nice\ndas T-Shirt - T-shirt\ndie Maus-mouse\n',
    pairs: ['der Hund | dog', 'gut, schön | good, nice', 'das T-Shirt | T-shirt'],
    rejected: [[4, 'kein Bindestrich mit Leerzeichen („ - “) zwischen Deutsch und Englisch']],
    separator: ' - ',
    notes: ['Deutsch und Englisch sind durch „ - “ getrennt.'],
  },
  {
    name: 'a dash between term and definition, as word processors set it',
    text: 'der Hund – dog\ndie Katze – cat\n',
    pairs: ['der Hund | dog', 'die Katze | cat'],
    separator: ' – ',
    notes: ['Deutsch und Englisch sind durch „ – “ getrennt.'],
  },
  {
    name: 'a semicolon list with one " - " inside a word stays a semicolon list',
    text: 'Guten Tag - Hallo;hello\nder Hund;dog\n',
    pairs: ['Guten Tag - Hallo | hello', 'der Hund | dog'],
    separator: ';',
    notes: [],
  },
];

describe('readWordListText', () => {
  it.each([...CASES, ...EXPORT_CASES])('$name', ({ text, pairs, rejected = [], separator, header, englishFirst, extraColumnsIgnored, notes }) => {
    const reading = readWordListText(text);
    expect(reading.pairs.map((pair) => `${pair.de} | ${pair.en}`)).toEqual(pairs);
    expect(reading.rejected.map(({ line, reason }) => [line, reason])).toEqual(rejected);
    if (separator !== undefined) expect(reading.separator).toBe(separator);
    if (header !== undefined) expect(reading.header?.text ?? null).toBe(header);
    if (englishFirst !== undefined) expect(reading.header?.englishFirst).toBe(englishFirst);
    if (extraColumnsIgnored !== undefined) expect(reading.extraColumnsIgnored).toBe(extraColumnsIgnored);
    if (notes !== undefined) expect(reading.notes).toEqual(notes);
    expect(reading.textProblem).toBeUndefined();
  });

  // the body is written in the order the header names, German first unless it says otherwise
  it.each([
    ['Wort;Übersetzung', false],
    ['Übersetzung;Wort', false],
    ['VOKABEL;bedeutung', false],
    ['Begriff;Definition', false],
    ['Term;Definition', false],
    ['Word;Translation', false],
    ['Deutsch;Englisch', false],
    ['Englisch;Deutsch', true],
    ['german;english', false],
    ['ENGLISH;GERMAN', true],
    ['Deutsch (DE);Englisch (EN);Seite', false],
    ['Englisch;Übersetzung', true],
    ['Wort;Deutsch', true],
  ])('the header %j is skipped (English first: %s)', (header, englishFirst) => {
    const body = englishFirst ? 'dog;der Hund\ncat;die Katze' : 'der Hund;dog\ndie Katze;cat';
    const reading = readWordListText(`${header}\n${body}`);
    expect(reading.pairs).toEqual([{ de: 'der Hund', en: 'dog' }, { de: 'die Katze', en: 'cat' }]);
    expect(reading.header).toEqual({ text: header, line: 1, englishFirst });
    expect(reading.rejected).toEqual([]);
  });

  it('shows each rejected line as it stands in the text', () => {
    const reading = readWordListText('  das Café ; café  \r\n"x;\ny"');
    expect(reading.rejected.map((line) => line.text)).toEqual(['  das Café ; café  ', '"x;']);
  });

  it('refuses a text longer than the limit without reading it', () => {
    const reading = readWordListText('der Hund;dog\n'.repeat(8000));
    expect(reading.pairs).toEqual([]);
    expect(reading.textProblem).toBe('Der Text ist zu lang: höchstens 100.000 Zeichen.');
  });
});

// Files as the programs write them (rules/fixtures), read as the settings screen reads a loaded file.
describe('files from spreadsheets, flash-card programs and by hand', () => {
  const read = (name: string) => readWordListText(decodeWordListFile(new Uint8Array(readFileSync(resolve(__dirname, 'fixtures', name)))));
  const FOUR = ['der Hund | dog', 'Äpfel | apples', 'heiß | hot', 'die Größe | size'];
  it.each([
    {
      file: 'tabelle-mit-sep.csv',
      pairs: ['der Hund | dog', 'die Katze | cat', 'Pass auf; sei vorsichtig | be careful', 'heiß | hot', 'Äpfel | apples', 'die Größe | size'],
      rejected: [],
      notes: ['Die erste Zeile „sep=;“ legt das Trennzeichen fest (Semikolon) und wird nicht als Paar gelesen.'],
    },
    {
      file: 'karteikarten-export.txt',
      pairs: ['groß | big', 'die Katze | the cat', 'das Haus | house', 'Guten Morgen! | good morning', 'der "Held" | the hero', 'Tom & Jerry | Tom & Jerry', 'Schwester | sister <3'],
      // a card with only a picture on its front has no German word
      rejected: [[11, 'die deutsche Seite ist leer']],
      notes: [
        SETTINGS_NOTE('#separator:tab', '#html:true', '#columns:Vorderseite Rückseit…', '#tags column:3'),
        'Nicht übernommen, wie die Einstellungen sagen: Spalte 3 (Schlagwörter).',
        HTML_NOTE,
      ],
    },
    {
      file: 'bindestrich-liste.txt',
      pairs: ['der Hund | dog', 'die Katze | cat', 'gut, schön | good, nice', 'das T-Shirt | T-shirt', 'sich freuen | to be happy'],
      rejected: [[1, 'kein Bindestrich mit Leerzeichen („ - “) zwischen Deutsch und Englisch']],
      notes: ['Deutsch und Englisch sind durch „ - “ getrennt.'],
    },
    { file: 'utf16le-ohne-bom.txt', pairs: FOUR, rejected: [], notes: [] },
    { file: 'utf16be-ohne-bom.txt', pairs: FOUR, rejected: [], notes: [] },
  ])('$file', ({ file, pairs, rejected, notes }) => {
    const reading = read(file);
    expect(reading.pairs.map((pair) => `${pair.de} | ${pair.en}`)).toEqual(pairs);
    expect(reading.rejected.map(({ line, reason }) => [line, reason])).toEqual(rejected);
    expect(reading.notes).toEqual(notes);
  });
});

describe('decodeWordListFile', () => {
  const utf8 = (text: string) => new TextEncoder().encode(text);
  it.each([
    ['UTF-8', utf8('Äpfel;apples')],
    ['UTF-8 with byte order mark', Uint8Array.from([0xef, 0xbb, 0xbf, ...utf8('Äpfel;apples')])],
    ['UTF-16 with byte order mark', Uint8Array.from([0xff, 0xfe, ...[...'Äpfel;apples'].flatMap((c) => [c.charCodeAt(0), 0])])],
    ['the Windows code page', Uint8Array.from([0xc4, ...utf8('pfel;apples')])],
    ['UTF-16 little-endian without byte order mark', Uint8Array.from([...'Äpfel;apples'].flatMap((c) => [c.charCodeAt(0), 0]))],
    ['UTF-16 big-endian without byte order mark', Uint8Array.from([...'Äpfel;apples'].flatMap((c) => [0, c.charCodeAt(0)]))],
  ])('%s', (_, bytes) => {
    expect(decodeWordListFile(bytes)).toBe('Äpfel;apples');
  });

  it('takes a UTF-8 file with a stray zero byte for UTF-8, not UTF-16', () => {
    expect(decodeWordListFile(utf8('der Hund;dog\ndie\u0000Katze;cat\n'))).toBe('der Hund;dog\ndie\u0000Katze;cat\n');
  });
});
