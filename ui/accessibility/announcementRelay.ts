// Hands what the page's live regions say to the desktop program, which passes it on to the
// screen reader: the Linux web view does not report changes of a live region to assistive
// technology. Where the web view does (Windows, browsers) there is no channel and the live
// regions speak for themselves.

/** The desktop program's end of the relay; it takes plain text. */
export interface AnnouncementChannel {
  postMessage(text: string): unknown;
}

/** The longest announcement the desktop program takes, in UTF-8 bytes. */
export const MAX_ANNOUNCEMENT_BYTES = 1000;

const LIVE = '[aria-live]:not([aria-live="off"]), [role="status"], [role="alert"]';
// what assistive technology does not see is not said either
const UNSEEN = '[hidden], [aria-hidden="true"]';

/** The desktop program's channel, when the page runs in it. */
export function hostAnnouncementChannel(): AnnouncementChannel | undefined {
  return (window as { webkit?: { messageHandlers?: { rw2Announce?: AnnouncementChannel } } }).webkit?.messageHandlers?.rw2Announce;
}

const encoder = new TextEncoder();

/** `text` cut at a character boundary so that its UTF-8 form fits the channel. */
function fitted(text: string): string {
  if (encoder.encode(text).length <= MAX_ANNOUNCEMENT_BYTES) return text;
  let out = '';
  let bytes = 0;
  for (const ch of text) {
    bytes += encoder.encode(ch).length;
    if (bytes > MAX_ANNOUNCEMENT_BYTES - 3) break;
    out += ch;
  }
  return `${out}…`;
}

function regionsAround(node: Node, into: Set<Element>): void {
  const element = node instanceof Element ? node : node.parentElement;
  if (!element) return;
  const region = element.closest(LIVE);
  if (region) into.add(region);
  if (node instanceof Element) for (const inner of node.querySelectorAll(LIVE)) into.add(inner);
}

// How long the web view's own reports of a change are given before the announcement follows
// them. A change that enables or disables many controls (the keyboard at the end and the start
// of a round) makes it report dozens of events at once; a screen reader flooded like that drops
// what it cannot keep up with, and an announcement in the middle of the flood would be lost.
export const SETTLE_MS = 300;

/**
 * Runs `then` once the page has drawn its latest change and the screen reader has had
 * SETTLE_MS to take the web view's reports of it. A window that draws nothing (minimised)
 * still announces, a second later.
 */
export function afterChangeReported(then: () => void): void {
  let done = false;
  const once = () => {
    if (!done) then();
    done = true;
  };
  requestAnimationFrame(() => setTimeout(once, SETTLE_MS));
  setTimeout(once, 1000 + SETTLE_MS);
}

/**
 * Watches the live regions under `root` and posts each new text one of them shows, once, in
 * document order; a region's text is said again only after it changed. Live regions that
 * assistive technology cannot see (hidden, or inside a hidden screen) stay silent. The texts go
 * out when `afterReported` calls back. Returns the function that stops the watching.
 */
export function relayAnnouncements(root: Node, channel: AnnouncementChannel, afterReported: (then: () => void) => void = afterChangeReported): () => void {
  const said = new WeakMap<Element, string>();
  const pending: string[] = [];
  const post = () => {
    for (const text of pending.splice(0)) channel.postMessage(text);
  };
  const observer = new MutationObserver((records) => {
    const touched = new Set<Element>();
    for (const record of records) {
      regionsAround(record.target, touched);
      for (const added of record.addedNodes) regionsAround(added, touched);
    }
    const inOrder = [...touched].sort((a, b) => (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1));
    for (const region of inOrder) {
      if (!region.isConnected || region.closest(UNSEEN)) continue;
      const text = (region.textContent ?? '').replace(/\s+/g, ' ').trim();
      if (said.get(region) === text) continue;
      said.set(region, text);
      if (text === '') continue;
      if (pending.length === 0) afterReported(post);
      pending.push(fitted(text));
    }
  });
  observer.observe(root, { childList: true, characterData: true, subtree: true, attributes: true, attributeFilter: ['hidden', 'aria-hidden'] });
  return () => observer.disconnect();
}
