// Reading and writing the JSON text of a stored record.
import type { JsonObject } from '../rules/jsonValue';
import type { KeyValueStore } from './store';

/** The stored text, or null when absent; an empty text counts as absent. */
export async function readText(store: KeyValueStore, key: string): Promise<string | null> {
  const text = await store.get(key);
  return text === null || text === '' ? null : text;
}

/** The parsed value, or undefined when the text is no JSON. */
export function parse(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

// Object.fromEntries defines every member as the record's own, "__proto__" included.
export function objectOf(entries: [string, unknown][]): JsonObject {
  return Object.fromEntries(entries);
}

/** The members of `stored` with `key` set to `value` in its place, or last when it had none. */
export function withMember(stored: JsonObject, key: string, value: unknown): [string, unknown][] {
  const entries = Object.entries(stored);
  const at = entries.findIndex(([member]) => member === key);
  if (at >= 0) entries[at] = [key, value];
  else entries.push([key, value]);
  return entries;
}
