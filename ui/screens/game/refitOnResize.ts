// Fitting text again when its box changes size: shared by the game screen's fitting hooks.

/**
 * Calls `refit` each time the element's client width or height changes (a resize notice that
 * leaves both as they were, as fitting itself can cause, is ignored). Returns the stop.
 */
export function refitOnResize(element: HTMLElement, refit: () => void): () => void {
  let width = element.clientWidth;
  let height = element.clientHeight;
  const observer = new ResizeObserver(() => {
    if (element.clientWidth === width && element.clientHeight === height) return;
    width = element.clientWidth;
    height = element.clientHeight;
    refit();
  });
  observer.observe(element);
  return () => observer.disconnect();
}
