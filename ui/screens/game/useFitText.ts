import { useLayoutEffect, type MutableRef } from 'preact/hooks';
import { refitOnResize } from './refitOnResize';

/** The largest font size from `largest` down to `smallest` at which `fits` holds. */
export function fittingSize(largest: number, smallest: number, fits: (size: number) => boolean): number {
  let size = largest;
  while (size > smallest && !fits(size)) size -= 1;
  return size;
}

const overflows = (el: HTMLElement) => el.scrollHeight > el.clientHeight + 0.5 || el.scrollWidth > el.clientWidth + 0.5;

/**
 * Keeps a text inside the box its element is given: the font shrinks, a pixel at a time, from
 * `largest` until the text fits (or `smallest` is reached). Fitted again when the text changes
 * and when the box does (the window is resized); a box of fixed size never moves for it.
 */
export function useFitText(element: MutableRef<HTMLElement | null>, text: string, largest: number, smallest: number): void {
  useLayoutEffect(() => {
    const el = element.current;
    if (!el) return;
    const fit = () => {
      const size = fittingSize(largest, smallest, (s) => {
        el.style.fontSize = `${s}px`;
        return !overflows(el);
      });
      el.style.fontSize = `${size}px`;
    };
    fit();
    return refitOnResize(el, fit);
  }, [element, text, largest, smallest]);
}
