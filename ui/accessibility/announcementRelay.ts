// Hands what the page's live regions say to the desktop program, which passes it on to the
// screen reader: the Linux web view does not report changes of a live region to assistive
// technology. Where the web view does (Windows, browsers) there is no channel and the live
// regions speak for themselves.
import { afterDrawn } from '../components/afterDrawn';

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

// Attributes whose change the web view reports to assistive technology as a change of state.
const STATES = ['disabled', 'aria-disabled', 'aria-pressed', 'aria-checked', 'aria-selected', 'aria-expanded'];
// From this many changes of state in one update on (the keyboard switched off at a round's end and
// on at the next one's start: two events per key), a screen reader is flooded: it drops what it
// cannot keep up with, an announcement among them too.
export const FLOOD_CHANGES = 12;
// How long the screen reader is given to take the web view's reports of a change before the
// announcement follows them: after an ordinary change, and after a flood.
export const SETTLE_MS = 150;
export const FLOOD_SETTLE_MS = 1200;
// A live region may take its text a frame or two after the update it tells of (a region minimised
// away: a second later): a flood this recent still counts for it.
export const FLOOD_CARRIES_MS = 1200;

/**
 * Runs `then` once the page has drawn its latest change and the screen reader has had `settleMs`
 * to take the web view's reports of it.
 */
export function afterChangeReported(then: () => void, settleMs: number): void {
  afterDrawn(then, settleMs);
}

/**
 * Watches the live regions under `root` and posts each new text one of them shows, once, in
 * document order; a region's text is said again only after it changed. Live regions that
 * assistive technology cannot see (hidden, or inside a hidden screen) stay silent. The texts go
 * out when `afterReported` calls back, later after an update that changed the state of many
 * controls. Returns the function that stops the watching.
 */
export function relayAnnouncements(
  root: Node,
  channel: AnnouncementChannel,
  afterReported: (then: () => void, settleMs: number) => void = afterChangeReported,
): () => void {
  const said = new WeakMap<Element, string>();
  const pending: string[] = [];
  let floodUntil = 0;
  const post = () => {
    for (const text of pending.splice(0)) channel.postMessage(text);
  };
  const observer = new MutationObserver((records) => {
    const touched = new Set<Element>();
    let stateChanges = 0;
    for (const record of records) {
      if (record.type === 'attributes' && STATES.includes(record.attributeName!)) {
        stateChanges++;
        continue;
      }
      regionsAround(record.target, touched);
      for (const added of record.addedNodes) regionsAround(added, touched);
    }
    if (stateChanges >= FLOOD_CHANGES) floodUntil = Date.now() + FLOOD_CARRIES_MS;
    const inOrder = [...touched].sort((a, b) => (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1));
    for (const region of inOrder) {
      if (!region.isConnected || region.closest(UNSEEN)) continue;
      const text = (region.textContent ?? '').replace(/\s+/g, ' ').trim();
      if (said.get(region) === text) continue;
      said.set(region, text);
      if (text === '') continue;
      if (pending.length === 0) afterReported(post, Date.now() < floodUntil ? FLOOD_SETTLE_MS : SETTLE_MS);
      pending.push(fitted(text));
    }
  });
  observer.observe(root, { childList: true, characterData: true, subtree: true, attributes: true, attributeFilter: ['hidden', 'aria-hidden', ...STATES] });
  return () => observer.disconnect();
}
