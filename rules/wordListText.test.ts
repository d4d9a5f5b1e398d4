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
      [1, 'kein Trennzeichen (Semikolon, Tabulator oder Komma) zwischen Deutsch und Englisch'],
      [2, 'kein Trennzeichen (Semikolon, Tabulator oder Komma) zwischen Deutsch und Englisch'],
    ],
  },
  {
    name: 'a first line of more than column titles is a pair',
    text: 'das Wort;the word\nder Hund;dog',
    pairs: ['das Wort | the word', 'der Hund | dog'],
    header: null,
  },
  { name: 'empty text', text: '\uFEFF\r\n\r\n', pairs: [] },
];

describe('readWordListText', () => {
  it.each(CASES)('$name', ({ text, pairs, rejected = [], separator, header, englishFirst, extraColumnsIgnored }) => {
    const reading = readWordListText(text);
    expect(reading.pairs.map((pair) => `${pair.de} | ${pair.en}`)).toEqual(pairs);
    expect(reading.rejected.map(({ line, reason }) => [line, reason])).toEqual(rejected);
    if (separator !== undefined) expect(reading.separator).toBe(separator);
    if (header !== undefined) expect(reading.header?.text ?? null).toBe(header);
    if (englishFirst !== undefined) expect(reading.header?.englishFirst).toBe(englishFirst);
    if (extraColumnsIgnored !== undefined) expect(reading.extraColumnsIgnored).toBe(extraColumnsIgnored);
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
    expect(reading.header).toEqual({ text: header, englishFirst });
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

describe('decodeWordListFile', () => {
  const utf8 = (text: string) => new TextEncoder().encode(text);
  it.each([
    ['UTF-8', utf8('Äpfel;apples')],
    ['UTF-8 with byte order mark', Uint8Array.from([0xef, 0xbb, 0xbf, ...utf8('Äpfel;apples')])],
    ['UTF-16 with byte order mark', Uint8Array.from([0xff, 0xfe, ...[...'Äpfel;apples'].flatMap((c) => [c.charCodeAt(0), 0])])],
    ['the Windows code page', Uint8Array.from([0xc4, ...utf8('pfel;apples')])],
  ])('%s', (_, bytes) => {
    expect(decodeWordListFile(bytes)).toBe('Äpfel;apples');
  });
});
