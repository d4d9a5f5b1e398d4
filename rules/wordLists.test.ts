import { describe, expect, it } from 'vitest';
import type { WordList } from './types';
import { listNameProblem, playableLists, saveProblem, storedForm, withList, WORD_LIST_LIMITS } from './wordLists';

const list = (name: string, count = 1): WordList => ({
  name,
  pairs: Array.from({ length: count }, (_, i) => ({ de: `Wort ${i}`, en: `word ${i}` })),
});

describe('list names', () => {
  it.each([
    ['Englisch 5a', [], null],
    ['Englisch 5a', ['Englisch 5a'], null],
    ['', [], 'Bitte gib der Liste einen Namen.'],
    ['x'.repeat(31), [], 'Der Name ist zu lang: höchstens 30 Zeichen.'],
    ['Unit\u00AD5', [], 'Der Name enthält ein unsichtbares oder unlesbares Zeichen.'],
    ['Alle', [], '„Alle“ ist schon eine eingebaute Kategorie des Spiels. Bitte wähle einen anderen Namen.'],
    ['tiere', [], '„Tiere“ ist schon eine eingebaute Kategorie des Spiels. Bitte wähle einen anderen Namen.'],
    ['Korper', [], null],
    ['englisch 5A', ['Englisch 5a'], 'Es gibt schon die Liste „Englisch 5a“. Um sie zu ersetzen, schreib den Namen genau so.'],
  ])('%j beside %j', (name, saved, problem) => {
    expect(listNameProblem(name, saved)).toBe(problem);
  });
});

describe('saving', () => {
  const full = Array.from({ length: WORD_LIST_LIMITS.lists }, (_, i) => list(`Liste ${i}`));
  it.each([
    ['a new list', list('Neu'), [], null],
    ['a list without pairs', list('Neu', 0), [], 'Die Liste enthält kein Wortpaar, das das Spiel nehmen kann.'],
    ['too many pairs', list('Neu', 501), [], 'Die Liste hat 501 Paare; in eine Liste passen höchstens 500.'],
    ['a pair that cannot be played', { name: 'Neu', pairs: [{ de: 'Café', en: 'coffee' }] }, [], 'Die Liste enthält ein Paar, das das Spiel nicht spielen kann.'],
    ['one list more than the limit', list('Neu'), full, 'Es sind schon 20 Listen gespeichert. Lösche zuerst eine, bevor du eine neue speicherst.'],
    ['a replacement at the limit', list('Liste 3', 5), full, null],
  ])('%s', (_, candidate, saved, problem) => {
    expect(saveProblem(candidate, saved)).toBe(problem);
  });

  it('replaces the list of the same name and keeps the lists in German order of their names', () => {
    const saved = [list('Äpfel'), list('Unit10'), list('zoo')];
    const after = withList(withList(saved, list('Birnen')), list('Unit10', 3));
    expect(after.map((l) => `${l.name}:${l.pairs.length}`)).toEqual(['Äpfel:1', 'Birnen:1', 'Unit10:3', 'zoo:1']);
  });
});

describe('stored value', () => {
  const good = { name: 'Englisch 5a', pairs: [['der Hund', 'dog'], ['heiß', 'hot']] };
  it.each([
    ['not a list', { lists: [good] }, []],
    ['null', null, []],
    ['a well-formed list', [good], ['Englisch 5a:2']],
    ['members of other shapes', [5, 'x', null, [good], { name: 'Leer', pairs: 'x' }, good], ['Englisch 5a:2']],
    ['unplayable pairs left out', [{ name: 'Mix', pairs: [['Café', 'coffee'], ['der Hund', 'dog'], ['a'], [1, 2], ['x', '']] }], ['Mix:1']],
    ['a list with nothing playable', [{ name: 'Leer', pairs: [['', '']] }], []],
    ['a built-in name, a name with outer spaces, a name taken twice', [{ ...good, name: 'Tiere' }, { ...good, name: ' A' }, good, { ...good, name: 'ENGLISCH 5A' }], ['Englisch 5a:2']],
    ['more lists and pairs than the limits', Array.from({ length: 25 }, (_, i) => ({ name: `L${i}`, pairs: Array.from({ length: 600 }, (_, j) => [`a${j}`, `b${j}`]) })), Array.from({ length: 20 }, (_, i) => `L${i}:500`)],
  ])('%s', (_, value, expected) => {
    expect(playableLists(value).map((l) => `${l.name}:${l.pairs.length}`)).toEqual(expected);
  });

  it('is written back in the same form it is read', () => {
    const lists = playableLists([good]);
    expect(JSON.stringify(storedForm(lists))).toBe('[{"name":"Englisch 5a","pairs":[["der Hund","dog"],["heiß","hot"]]}]');
  });
});
