// Own word lists through the real screens: pasted and loaded on the settings screen, played
// on the game screen, deleted, and a stored value the program did not write.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSuite, fixRandom, openPage, screenshot, waitForShownRound } from './harness';

const suite = browserSuite();

const SETTINGS = '.stack-entry[data-route="settings"]';
const GAME = '.stack-entry[data-route="game"]';
const SECTION = `${SETTINGS} .wordLists`;
const OTHERS = {
  rw2_settings: '{"name":"Ada","direction":"EN→DE","category":"Tiere","maxFails":4}',
  rw2_highscores: '[{"name":"Ada","score":300,"date":"2024-05-01","direction":"DE→EN","category":"Alle"}]',
};
const EXAMPLE_FILE = resolve(__dirname, '../../docs/wortliste-beispiel.csv');

/** A fresh page whose local storage holds `records` (and every draw returns 0), opened on `path`. */
async function openWith(records: Record<string, string>, path: string): Promise<Page> {
  const page = await openPage(suite.browser, suite.server.url);
  await fixRandom(page, [0]);
  await page.evaluate((values) => {
    localStorage.clear();
    for (const [key, text] of Object.entries(values)) localStorage.setItem(key, text);
  }, records);
  await page.goto(suite.server.url + path);
  return page;
}

async function openSettings(records: Record<string, string>): Promise<Page> {
  const page = await openWith(records, '/settings');
  await page.locator(SECTION).waitFor();
  return page;
}

async function openGame(page: Page): Promise<void> {
  await page.goto(`${suite.server.url}/game`);
  await waitForShownRound(page);
}

const stored = (page: Page, key: string) => page.evaluate((k) => localStorage.getItem(k), key);
const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true });
const dialogText = (page: Page) => page.locator('[role="dialog"]').innerText();
const savedLists = (page: Page) => page.locator(`${SECTION} .savedList`).allInnerTexts();
const rejected = (page: Page) => page.locator(`${SECTION} .rejectedLine`).allInnerTexts();

const notes = (page: Page) => page.locator(`${SECTION} .preview .note`).allInnerTexts();

async function loadFile(page: Page, name: string, content: Buffer | string): Promise<void> {
  const chooser = page.waitForEvent('filechooser');
  await button(page, '📂 Datei laden').click();
  await (await chooser).setFiles({ name, mimeType: 'text/csv', buffer: Buffer.from(content) });
}

async function closeDialog(page: Page, name = 'OK'): Promise<void> {
  await page.locator('[role="dialog"]').getByRole('button', { name, exact: true }).click();
  await page.locator('[role="dialog"]').waitFor({ state: 'detached' });
}

describe('saving a list on the settings screen', () => {
  it('shows what will be taken and every line that will not, and stores only the good pairs', async () => {
    const page = await openSettings(OTHERS);
    expect(await page.locator(`${SECTION} .heading`).innerText()).toBe('Eigene Wortlisten');
    expect(await page.locator(`${SECTION} .empty`).innerText()).toBe('Noch keine eigenen Listen gespeichert.');

    await page.fill(`${SECTION} .listName`, '  Englisch 5a ');
    await page.fill(`${SECTION} .pairsField`, 'Deutsch;Englisch\r\nder Hund;dog\r\ndie Katze\r\ndas Café;café\r\n\r\nder Hund;dog\r\nheiß;hot\r\n');
    expect(await page.locator(`${SECTION} .takenCount`).innerText()).toBe('2 Paare werden übernommen.');
    expect(await page.locator(`${SECTION} .rejectedHeading`).innerText()).toBe('3 Zeilen werden nicht übernommen:');
    expect(await rejected(page)).toEqual([
      'Zeile 3: „die Katze“ – kein Semikolon zwischen Deutsch und Englisch',
      'Zeile 4: „das Café;café“ – „é“ in „das Café“ gibt es auf der Tastatur des Spiels nicht',
      'Zeile 6: „der Hund;dog“ – dasselbe Paar wie in Zeile 2',
    ]);
    await screenshot(page, 'wordlists-preview');

    await button(page, '💾 Liste speichern').click();
    expect(await dialogText(page)).toContain('Die Liste „Englisch 5a“ mit 2 Paaren steht jetzt im Spiel unter „Kategorie“ zur Wahl.');
    await closeDialog(page);
    expect(await stored(page, 'rw2_wordlists')).toBe('[{"name":"Englisch 5a","pairs":[["der Hund","dog"],["heiß","hot"]]}]');
    expect(await savedLists(page)).toEqual([expect.stringMatching(/^Englisch 5a\s+2 Paare\s+🗑️ Löschen$/)]);
    expect(await stored(page, 'rw2_settings')).toBe(OTHERS.rw2_settings);
    expect(await stored(page, 'rw2_highscores')).toBe(OTHERS.rw2_highscores);

    await page.context().close();
  });

  it('replaces a saved list only after asking, naming the list and its pairs', async () => {
    const before = JSON.stringify([{ name: 'Haus und Garten', pairs: [['das Haus', 'house'], ['der Garten', 'garden']] }]);
    const page = await openSettings({ rw2_wordlists: before });
    await expect.poll(() => savedLists(page)).toHaveLength(1);
    await page.fill(`${SECTION} .listName`, 'Haus und Garten');
    await page.fill(`${SECTION} .pairsField`, 'die Straße\tstreet');
    expect(await page.locator(`${SECTION} .preview`).innerText()).toContain(
      'Eine Liste „Haus und Garten“ ist schon gespeichert; beim Speichern wird gefragt, ob sie ersetzt werden soll.',
    );

    await button(page, '💾 Liste speichern').click();
    expect(await page.locator('[role="dialog"] .title').innerText()).toBe('Liste ersetzen?');
    expect(await page.locator('[role="dialog"] .text').innerText()).toBe(
      'Die gespeicherte Liste „Haus und Garten“ mit 2 Paaren wird durch die neue mit 1 Paar ersetzt. ' +
        'Ihr Lernstand wird gelöscht, denn keines ihrer Paare steht genau so in der neuen Liste.',
    );
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('Abbrechen');
    await closeDialog(page, 'Abbrechen');
    expect(await stored(page, 'rw2_wordlists')).toBe(before);

    await button(page, '💾 Liste speichern').click();
    // the question gives way to the confirmation
    await page.locator('[role="dialog"]').getByRole('button', { name: '💾 Ersetzen', exact: true }).click();
    await page.locator('[role="dialog"] .title', { hasText: 'Gespeichert' }).waitFor();
    expect(await dialogText(page)).toContain('Die Liste „Haus und Garten“ mit 1 Paar ersetzt die alte Liste dieses Namens.');
    await closeDialog(page);
    expect(await stored(page, 'rw2_wordlists')).toBe('[{"name":"Haus und Garten","pairs":[["die Straße","street"]]}]');
    await expect.poll(() => savedLists(page)).toEqual([expect.stringMatching(/^Haus und Garten\s+1 Paar\s/)]);
    await page.context().close();
  });

  it.each([
    // the last column: the name's problem is told while typing, before saving
    ['a built-in category', 'tiere', 'der Hund;dog', '„Tiere“ ist schon eine eingebaute Kategorie des Spiels. Bitte wähle einen anderen Namen.', true],
    ['"Alle"', 'Alle', 'der Hund;dog', '„Alle“ ist schon eine eingebaute Kategorie des Spiels. Bitte wähle einen anderen Namen.', true],
    ['a name too long', 'Englisch Klasse 5a Unit 3 Teil 2', 'der Hund;dog', 'Der Name ist zu lang: höchstens 30 Zeichen.', true],
    // an empty field is how the section starts, so it is told only on saving
    ['no name', '   ', 'der Hund;dog', 'Bitte gib der Liste einen Namen.', false],
    ['no good pair', 'Leer', 'das Café;café', 'Die Liste enthält kein Wortpaar, das das Spiel nehmen kann.', false],
  ])('refuses %s with a clear message and stores nothing', async (_, name, text, message, toldWhileTyping) => {
    const page = await openSettings(OTHERS);
    await page.fill(`${SECTION} .listName`, name);
    await page.fill(`${SECTION} .pairsField`, text);
    const nameProblem = page.locator(`${SECTION} .nameProblem`);
    if (toldWhileTyping) expect(await nameProblem.innerText()).toBe(message);
    else expect(await nameProblem.isHidden()).toBe(true);
    await button(page, '💾 Liste speichern').click();
    expect(await page.locator('[role="dialog"] .title').innerText()).toBe('Nicht gespeichert');
    expect(await page.locator('[role="dialog"] .text').innerText()).toBe(message);
    await closeDialog(page);
    expect(await stored(page, 'rw2_wordlists')).toBeNull();
    await page.context().close();
  });

  it('says so when the storage refuses the list, and keeps the text', async () => {
    const page = await openSettings({});
    await page.evaluate(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException('full', 'QuotaExceededError');
      };
    });
    await page.fill(`${SECTION} .listName`, 'Unit 7');
    await page.fill(`${SECTION} .pairsField`, 'der Hund;dog');
    await button(page, '💾 Liste speichern').click();
    expect(await page.locator('[role="dialog"] .text').innerText()).toBe(
      'Die Wortliste konnte nicht gespeichert werden. Versuch es gleich noch einmal.',
    );
    await closeDialog(page);
    expect(await page.inputValue(`${SECTION} .pairsField`)).toBe('der Hund;dog');
    expect(await stored(page, 'rw2_wordlists')).toBeNull();
    await page.context().close();
  });

  it('loads a file through the button: the example file, named after the file', async () => {
    const page = await openSettings({});
    await loadFile(page, 'Unit 7.csv', readFileSync(EXAMPLE_FILE));
    await expect.poll(() => page.inputValue(`${SECTION} .listName`)).toBe('Unit 7');
    expect(await page.locator(`${SECTION} .takenCount`).innerText()).toBe('12 Paare werden übernommen.');
    expect(await notes(page)).toEqual([
      'Die erste Zeile „Deutsch;Englisch;Seite“ ist eine Überschrift und wird übersprungen.',
      'Weitere Spalten nach den ersten beiden werden nicht übernommen.',
    ]);
    expect(await rejected(page)).toEqual([]);
    await button(page, '💾 Liste speichern').click();
    await closeDialog(page);
    const lists = JSON.parse((await stored(page, 'rw2_wordlists'))!) as { name: string; pairs: string[][] }[];
    expect(lists[0]!.name).toBe('Unit 7');
    expect(lists[0]!.pairs).toContainEqual(['Ja; gern', 'yes, please']);
    expect(lists[0]!.pairs).toContainEqual(['die Straße', 'street']);
    await page.context().close();
  });
});

describe('a teacher\'s file', () => {
  it('says once that the header was skipped, that English came first and that further columns were left out', async () => {
    const page = await openSettings({});
    await loadFile(page, 'Tiere Unit 2.csv', 'English;Deutsch;Seite\r\ndog;der Hund;12\r\ncat;die Katze;12\r\nmouse\r\nbird;der Vogel\r\n');
    await expect.poll(() => page.locator(`${SECTION} .takenCount`).innerText()).toBe('3 Paare werden übernommen.');
    expect(await notes(page)).toEqual([
      'Die erste Zeile „English;Deutsch;Seite“ ist eine Überschrift und wird übersprungen. ' +
        'Sie nennt Englisch zuerst: Die erste Spalte wird als Englisch, die zweite als Deutsch gelesen.',
      'Weitere Spalten nach den ersten beiden werden nicht übernommen.',
    ]);
    expect(await rejected(page)).toEqual(['Zeile 4: „mouse“ – kein Semikolon zwischen Deutsch und Englisch']);
    await screenshot(page, 'wordlists-teacher-file');
    await button(page, '💾 Liste speichern').click();
    await closeDialog(page);
    expect(await stored(page, 'rw2_wordlists')).toBe(
      '[{"name":"Tiere Unit 2","pairs":[["der Hund","dog"],["die Katze","cat"],["der Vogel","bird"]]}]',
    );
    await page.context().close();
  });

  it('offers its own name when the field holds the name of a saved list, and keeps a name of the player\'s', async () => {
    const page = await openSettings({});
    await page.fill(`${SECTION} .listName`, 'Haus und Garten');
    await page.fill(`${SECTION} .pairsField`, 'das Haus;house');
    await button(page, '💾 Liste speichern').click();
    await closeDialog(page);
    await expect.poll(() => savedLists(page)).toHaveLength(1);

    await loadFile(page, 'Unit 7.csv', 'der Hund;dog\n');
    await expect.poll(() => page.inputValue(`${SECTION} .listName`)).toBe('Unit 7');
    await button(page, '💾 Liste speichern').click();
    expect(await page.locator('[role="dialog"] .title').innerText()).toBe('Gespeichert');
    await closeDialog(page);
    await expect.poll(() => savedLists(page)).toHaveLength(2);

    await page.fill(`${SECTION} .listName`, 'Meine Tiere');
    await loadFile(page, 'Unit 8.csv', 'die Katze;cat\n');
    await expect.poll(() => page.inputValue(`${SECTION} .pairsField`)).toBe('die Katze;cat\n');
    expect(await page.inputValue(`${SECTION} .listName`)).toBe('Meine Tiere');
    await page.context().close();
  });

  // files as spreadsheets and flash-card programs write them (rules/fixtures holds them)
  it.each([
    [
      'karteikarten-export.txt',
      '7 Paare werden übernommen.',
      [
        'Einstellungszeilen am Anfang werden befolgt und nicht als Paare gelesen: „#separator:tab“, „#html:true“, „#columns:Vorderseite Rückseit…“, „#tags column:3“.',
        'Nicht übernommen, wie die Einstellungen sagen: Spalte 3 (Schlagwörter).',
        'HTML-Auszeichnungen (etwa <b> oder <br>) und HTML-Zeichen (etwa &nbsp;) werden aus den Wörtern entfernt.',
      ],
    ],
    [
      'tabelle-mit-sep.csv',
      '6 Paare werden übernommen.',
      [
        'Die erste Zeile „sep=;“ legt das Trennzeichen fest (Semikolon) und wird nicht als Paar gelesen.',
        'Zeile 2 „Deutsch;Englisch;Seite;“ ist eine Überschrift und wird übersprungen.',
        'Weitere Spalten nach den ersten beiden werden nicht übernommen.',
      ],
    ],
    ['utf16le-ohne-bom.txt', '4 Paare werden übernommen.', ['Die erste Zeile „Deutsch Englisch“ ist eine Überschrift und wird übersprungen.']],
  ])('reads %s as its program means it and says what was done', async (file, taken, said) => {
    const page = await openSettings({});
    await loadFile(page, file, readFileSync(resolve(__dirname, '../../rules/fixtures', file)));
    await expect.poll(() => page.locator(`${SECTION} .takenCount`).innerText()).toBe(taken);
    expect(await notes(page)).toEqual(said);
    await button(page, '💾 Liste speichern').click();
    await closeDialog(page);
    const [list] = JSON.parse((await stored(page, 'rw2_wordlists'))!) as { pairs: string[][] }[];
    expect(list!.pairs[0]).toEqual(file === 'karteikarten-export.txt' ? ['groß', 'big'] : ['der Hund', 'dog']);
    await page.context().close();
  });

  it('says of more pairs than a list holds only that they are too many', async () => {
    const page = await openSettings({});
    const text = Array.from({ length: 501 }, (_, i) => `Haus ${i};house ${i}`).join('\n');
    await page.fill(`${SECTION} .pairsField`, text);
    expect(await page.locator(`${SECTION} .takenCount`).innerText()).toBe(
      '501 Paare erkannt – das sind zu viele: In eine Liste passen höchstens 500 Paare.',
    );
    expect(await notes(page)).toEqual([]);
    await page.context().close();
  });

  it('refuses a file with more text than a list may hold, and leaves the field as it was', async () => {
    const page = await openSettings({});
    await page.fill(`${SECTION} .pairsField`, 'das Haus;house');
    // under the 1 MB a file may have, far over the text a list may hold
    await loadFile(page, 'Riesig.csv', 'Baum;tree\n'.repeat(90_000));
    await page.locator('[role="dialog"]').waitFor();
    expect(await page.locator('[role="dialog"] .title').innerText()).toBe('Datei zu lang');
    expect(await dialogText(page)).toContain('„Riesig.csv“ hat mehr als 100.000 Zeichen Text.');
    await closeDialog(page);
    expect(await page.inputValue(`${SECTION} .pairsField`)).toBe('das Haus;house');
    await page.context().close();
  });
});

describe('playing an own list', () => {
  const LISTS = JSON.stringify([{ name: 'Englisch 5a', pairs: [['die Straße', 'street'], ['heiß', 'hot']] }]);

  it('offers it after the built-in categories, plays it both ways and files the score under its name', async () => {
    const page = await openWith({ rw2_wordlists: LISTS, rw2_settings: '{"name":"Ada"}' }, '/');
    await openGame(page);
    const categories = await page.locator(GAME).getByRole('group', { name: 'Kategorie' }).locator('.choice').allInnerTexts();
    expect(categories.slice(-3)).toEqual(['Wetter', 'Englisch 5a', '📚 Wiederholen']);
    expect(categories).toHaveLength(18);

    await page.locator(`${GAME} .choice`, { hasText: 'Englisch 5a' }).click();
    await expect.poll(() => page.locator(`${GAME} .prompt`).innerText()).toBe('die Straße');
    for (const letter of 'stre') await page.keyboard.press(letter);
    expect(await page.locator(`${GAME} .headline`).innerText()).toBe('GESCHAFFT!');
    expect(await page.locator(`${GAME} .choiceActive`).allInnerTexts()).toEqual(['DE→EN', 'Englisch 5a', '6']);

    await page.locator(`${GAME} .choice`, { hasText: 'EN→DE' }).click();
    await expect.poll(() => page.locator(`${GAME} .prompt`).innerText()).toBe('street');
    expect(await page.locator(`${GAME} .answer`).innerText()).toBe('_ _ _   _ _ _ _ _ _');

    await button(page, '🏁 Spiel beenden (Highscore speichern)').click();
    await page.locator('.stack-entry[data-route="highscore"] .row').waitFor();
    const cells = await page.locator('.stack-entry[data-route="highscore"] .row').first().locator(':scope > *').allInnerTexts();
    expect(cells).toEqual(['1.', 'Ada', '100', expect.stringMatching(/^\d{4}-\d{2}-\d{2}$/), 'EN→DE', 'Englisch 5a']);
    expect(JSON.parse((await stored(page, 'rw2_settings'))!)).toMatchObject({ category: 'Englisch 5a', direction: 'EN→DE' });
    await page.context().close();
  });

  it('wraps a prompt of alternatives after its commas and slashes, never inside a word', async () => {
    const prompt = 'ungewöhnlich,außergewöhnlich/sonderbar,merkwürdig';
    const lists = JSON.stringify([{ name: 'Lang', pairs: [[prompt, 'odd']] }]);
    const page = await openWith({ rw2_wordlists: lists, rw2_settings: '{"category":"Lang"}' }, '/');
    await openGame(page);
    const shown = await page.locator(`${GAME} .prompt`).evaluate((el) => ({
      text: el.textContent,
      // each alternative on one line of its own: none of them is cut
      cut: [...el.childNodes].filter((node) => {
        const range = document.createRange();
        range.selectNodeContents(node);
        return node.nodeType === Node.TEXT_NODE && range.getClientRects().length > 1;
      }).length,
      lines: new Set([...el.childNodes].filter((node) => node.nodeType === Node.TEXT_NODE).map((node) => {
        const range = document.createRange();
        range.selectNodeContents(node);
        return Math.round(range.getBoundingClientRect().top);
      })).size,
    }));
    expect(shown.text).toBe(prompt);
    expect(shown.cut).toBe(0);
    expect(shown.lines).toBeGreaterThan(1);
    await page.context().close();
  });
});

describe('deleting a list', () => {
  it('asks first; "Abbrechen" keeps it, "Löschen" removes it, and the game falls back to "Alle"', async () => {
    const lists = [
      { name: 'Englisch 5a', pairs: [['der Hund', 'dog']] },
      { name: 'Unit 7', pairs: [['die Katze', 'cat'], ['heiß', 'hot']] },
    ];
    const settings = '{"name":"Ada","direction":"DE→EN","category":"Unit 7","maxFails":4}';
    const page = await openSettings({ ...OTHERS, rw2_settings: settings, rw2_wordlists: JSON.stringify(lists) });
    await expect.poll(() => savedLists(page)).toHaveLength(2);

    await button(page, 'Liste „Unit 7“ löschen').click();
    expect(await page.locator('[role="dialog"] .title').innerText()).toBe('Liste löschen?');
    expect(await page.locator('[role="dialog"] .text').innerText()).toBe(
      'Die Liste „Unit 7“ mit 2 Paaren wird gelöscht und mit ihr ihr Lernstand (was das Spiel über ihre Paare weiß); ' +
        'speicherst du sie später wieder, beginnt er von vorn. Highscores bleiben, wie sie sind.',
    );
    // the focus starts on the harmless button; Escape is the same as "Abbrechen"
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('Abbrechen');
    await page.keyboard.press('Escape');
    await page.locator('[role="dialog"]').waitFor({ state: 'detached' });
    expect(await savedLists(page)).toHaveLength(2);
    expect(JSON.parse((await stored(page, 'rw2_wordlists'))!)).toEqual(lists);

    await button(page, 'Liste „Unit 7“ löschen').click();
    await closeDialog(page, '🗑️ Löschen');
    await expect.poll(() => savedLists(page)).toEqual([expect.stringMatching(/^Englisch 5a/)]);
    expect(JSON.parse((await stored(page, 'rw2_wordlists'))!)).toEqual([lists[0]]);
    expect(await stored(page, 'rw2_settings')).toBe(settings);
    expect(await stored(page, 'rw2_highscores')).toBe(OTHERS.rw2_highscores);

    await openGame(page);
    expect(await page.locator(`${GAME} .choiceActive`).allInnerTexts()).toEqual(['DE→EN', 'Alle', '4']);
    expect(await page.locator(`${GAME} .choice`, { hasText: 'Unit 7' }).count()).toBe(0);
    expect(await page.locator(`${GAME} .prompt`).innerText()).toBe('das Buch');
    await page.context().close();
  });
});

describe('a stored value the program did not write', () => {
  it.each(['not json', '{"name":"Englisch 5a"}', '[{"name":"Alle","pairs":[["der Hund","dog"]]}]', '[{"name":"X","pairs":[["Café","coffee"]]}]'])(
    '%j counts as no lists on both screens and touches no other record',
    async (value) => {
      const page = await openSettings({ ...OTHERS, rw2_wordlists: value });
      // the section reads its lists before the screen reads the name
      await page.waitForFunction(() => (document.querySelector('.settings .input') as HTMLInputElement).value === 'Ada');
      expect(await page.locator(`${SECTION} .empty`).innerText()).toBe('Noch keine eigenen Listen gespeichert.');

      await openGame(page);
      expect(await page.locator(`${GAME} .choiceActive`).allInnerTexts()).toEqual(['EN→DE', 'Tiere', '4']);
      expect(await page.locator(GAME).getByRole('group', { name: 'Kategorie' }).locator('.choice').count()).toBe(17);
      expect(await stored(page, 'rw2_wordlists')).toBe(value);
      expect(await stored(page, 'rw2_settings')).toBe(OTHERS.rw2_settings);
      expect(await stored(page, 'rw2_highscores')).toBe(OTHERS.rw2_highscores);
      await page.context().close();
    },
  );
});
