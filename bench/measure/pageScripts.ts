// Scripts run inside the page, the same in WebKitGTK and in Chromium. Each is a function body;
// its arguments arrive in `arguments`.

/**
 * When the page painted first and when its load event ended, as wall-clock times (ms since the
 * epoch), once both have happened and `arguments[0]` matches an element; else null. The
 * start page's script is deferred, so the load event also waits for the home screen's pictures.
 */
export const PAINT_TIMES = `
  const paint = performance.getEntriesByName('first-contentful-paint')[0];
  const navigation = performance.getEntriesByType('navigation')[0];
  if (!paint || !navigation || !navigation.loadEventEnd || !document.querySelector(arguments[0])) return null;
  return { painted: performance.timeOrigin + paint.startTime, loaded: performance.timeOrigin + navigation.loadEventEnd };`;

/** Presses the visible button labelled `arguments[0]` (set-up only, not measured). */
export const PRESS_BUTTON = `
  const top = [...document.querySelectorAll('.stack-entry')].pop() ?? document;
  const button = [...top.querySelectorAll('[role=button]')].find((e) => e.textContent.trim() === arguments[0]);
  if (!button) return false;
  button.click();
  return true;`;

/** Steers every random draw of the page to the value `arguments[0]`. */
export const STEER_DRAWS = 'Math.random = () => arguments[0]; return true;';

/** The masked answer on the game screen, or null before it shows. */
export const MASKED_ANSWER = `
  const top = [...document.querySelectorAll('.stack-entry')].pop();
  const answer = top && top.querySelector('.answer');
  return answer && answer.textContent.length > 0 ? answer.textContent : null;`;

/**
 * From each letter key's keydown to the frame that shows the changed masked answer: a
 * performance mark at the event's time stamp, another once the frame after the DOM change has
 * been produced (a message posted from its animation-frame callback arrives after the paint),
 * and a performance measure between them, collected in window.__rw2KeyLatencies.
 */
export const RECORD_KEY_LATENCY = `
  window.__rw2KeyLatencies = [];
  addEventListener('keydown', (event) => {
    if (event.key.length !== 1) return;
    const top = [...document.querySelectorAll('.stack-entry')].pop();
    const answer = top && top.querySelector('.answer');
    if (!answer) return;
    performance.mark('rw2-keydown', { startTime: event.timeStamp });
    const observer = new MutationObserver(() => {
      observer.disconnect();
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          performance.mark('rw2-repainted');
          const measure = performance.measure('rw2-keypress-to-repaint', 'rw2-keydown', 'rw2-repainted');
          window.__rw2KeyLatencies.push(measure ? measure.duration : performance.now() - event.timeStamp);
        };
        channel.port2.postMessage(0);
      });
    });
    observer.observe(answer, { childList: true, characterData: true, subtree: true });
    setTimeout(() => observer.disconnect(), 2000);
  }, true);
  return true;`;

export const KEY_LATENCIES = 'return window.__rw2KeyLatencies;';
