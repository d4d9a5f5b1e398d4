/**
 * Runs `then` once the page has drawn its latest change, `delayMs` after that frame. A window
 * that draws nothing (minimised) still gets there, a second later. Returns the function that
 * calls it off.
 */
export function afterDrawn(then: () => void, delayMs = 0): () => void {
  let done = false;
  const once = () => {
    if (!done) then();
    done = true;
  };
  // a frame callback runs before that frame is drawn; a task queued from it runs after
  requestAnimationFrame(() => setTimeout(once, delayMs));
  setTimeout(once, 1000 + delayMs);
  return () => {
    done = true;
  };
}
