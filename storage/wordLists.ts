// The third record: the player's own word lists, beside the settings and the highscores.
import type { WordList } from '../rules/types';
import { playableLists, saveProblem, storedForm, withList } from '../rules/wordLists';
import { parse, readText } from './jsonText';
import { forgetListSteps } from './progressRecord';
import { getStore, inSequence, type KeyValueStore } from './store';

export const WORDLISTS_KEY = 'rw2_wordlists';

/** The playable stored lists; a value that is missing, no JSON or of another shape reads as none. */
async function readWordLists(store: KeyValueStore): Promise<WordList[]> {
  const text = await readText(store, WORDLISTS_KEY);
  return text === null ? [] : playableLists(parse(text));
}

async function writeWordLists(store: KeyValueStore, lists: readonly WordList[]): Promise<void> {
  if (lists.length === 0) await store.remove(WORDLISTS_KEY);
  else await store.set(WORDLISTS_KEY, JSON.stringify(storedForm(lists)));
}

export type SaveOutcome =
  | { saved: true; replaced: boolean }
  | { saved: false; problem: string }
  /** a list of that name is stored and replacing it was not allowed */
  | { saved: false; existing: WordList };

/** The saved lists, in the order the category row shows them. */
export function loadWordLists(): Promise<WordList[]> {
  return inSequence(() => readWordLists(getStore()));
}

/**
 * Keeps the list; in place of a saved one of the same name only when `replace` allows it,
 * else that one comes back, untouched. Replacing keeps what was learned of the pairs the new
 * list holds exactly so and forgets the rest. The checks run against what is stored at this
 * moment; a list that may not be kept comes back with the reason, unwritten.
 */
export function saveWordList(list: WordList, { replace = false } = {}): Promise<SaveOutcome> {
  return inSequence(async () => {
    const store = getStore();
    const saved = await readWordLists(store);
    const problem = saveProblem(list, saved);
    if (problem) return { saved: false, problem };
    const existing = saved.find((other) => other.name === list.name);
    if (existing && !replace) return { saved: false, existing };
    await writeWordLists(store, withList(saved, list));
    if (existing) await forgetListSteps(store, list.name, list.pairs);
    return { saved: true, replaced: existing !== undefined };
  });
}

/** Removes the list of that name and what was learned of it; the other lists, the settings and the highscores stay. */
export function deleteWordList(name: string): Promise<void> {
  return inSequence(async () => {
    const store = getStore();
    const saved = await readWordLists(store);
    if (!saved.some((list) => list.name === name)) return;
    await forgetListSteps(store, name);
    await writeWordLists(store, saved.filter((list) => list.name !== name));
  });
}
