/**
 * Asks the web view to open an address in a new window, without a reference back to this page.
 * The desktop host decides what, if anything, opens; nothing is reported back.
 */
export function openLink(address: string): void {
  try {
    const resolved = new URL(address, window.location.href).href;
    window.open(resolved, '_blank', 'noopener,noreferrer');
  } catch {
    // a refused or malformed link changes nothing on the page
  }
}
