// Why the storage refused a write, as far as the page can tell.

/** The storage refused because it is full: the page's share of it is used up. */
export function isStorageFull(error: unknown): boolean {
  // 22 is the legacy code of the same error
  return error instanceof DOMException && (error.name === 'QuotaExceededError' || error.code === 22);
}
