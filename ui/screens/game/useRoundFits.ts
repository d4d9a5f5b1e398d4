import { useLayoutEffect, type MutableRef } from 'preact/hooks';
import { LETTERS } from '../../../rules';
import { refitOnResize } from './refitOnResize';

/** Font sizes of prompt and answer: their own, and the smallest they shrink to for a long pair. */
export const PROMPT_SIZES = { largest: 24, smallest: 14 } as const;
export const ANSWER_SIZES = { largest: 26, smallest: 14 } as const;

/** From these widths up the round stands whole in the window; narrower windows scroll. */
const FITTING_WIDTH = 860;

export interface Sizes {
  prompt: number;
  answer: number;
}

/**
 * The next smaller pair of sizes, or null at the smallest: the answer gives way first (down to
 * the prompt's own size), then both by turns, larger first.
 */
export function smaller({ prompt, answer }: Sizes): Sizes | null {
  const canPrompt = prompt > PROMPT_SIZES.smallest;
  const canAnswer = answer > ANSWER_SIZES.smallest;
  if (canAnswer && (answer >= prompt || !canPrompt)) return { prompt, answer: answer - 1 };
  if (canPrompt) return { prompt: prompt - 1, answer };
  return null;
}

/**
 * Whether the part that holds prompt and answer reaches past the screen's bottom: in two columns
 * the figure's column (the other one does not change with the pair), else the whole screen.
 */
function overflows(view: HTMLElement): boolean {
  const column = view.querySelector<HTMLElement>('.mainColumn');
  if (!column) return view.scrollHeight > view.clientHeight;
  const block = column.parentElement!;
  const bottom = column.getBoundingClientRect().bottom + parseFloat(getComputedStyle(block).paddingBottom);
  return bottom > view.getBoundingClientRect().bottom + 0.5;
}

/** The answer with every letter shown, as wide as the masked answer becomes. */
const solved = (upperAnswer: string) => [...upperAnswer].join(' ');

/**
 * Keeps a round with a long pair inside the window (and lets prompt and answer grow by `scale`
 * where a large window has room for them): the prompt and the answer shrink, a pixel at
 * a time, until the screen has nothing to scroll. Measured with the answer solved, which is as
 * wide as it ever gets, so nothing moves while letters are found; fitted again for each new pair
 * and when the window's size changes.
 */
export function useRoundFits(screen: MutableRef<HTMLElement | null>, prompt: string, upperAnswer: string, scale = 1): void {
  useLayoutEffect(() => {
    const view = screen.current;
    const promptEl = view?.querySelector<HTMLElement>('.prompt');
    const answerEl = view?.querySelector<HTMLElement>('.answer');
    if (!view || !promptEl || !answerEl) return;
    const fit = () => {
      let sizes: Sizes | null = { prompt: Math.round(PROMPT_SIZES.largest * scale), answer: Math.round(ANSWER_SIZES.largest * scale) };
      const show = ({ prompt: p, answer: a }: Sizes) => {
        promptEl.style.fontSize = `${p}px`;
        answerEl.style.fontSize = `${a}px`;
        twin.style.fontSize = `${a}px`;
      };
      // a stand-in with the solved answer takes the answer's place while measuring
      const twin = answerEl.cloneNode(false) as HTMLElement;
      twin.textContent = [...upperAnswer].some((c) => LETTERS.has(c)) ? solved(upperAnswer) : answerEl.textContent;
      answerEl.after(twin);
      answerEl.style.display = 'none';
      let fitting = sizes;
      show(sizes);
      if (window.innerWidth >= FITTING_WIDTH) {
        while (overflows(view) && (sizes = smaller(fitting))) {
          fitting = sizes;
          show(fitting);
        }
      }
      twin.remove();
      answerEl.style.display = '';
    };
    fit();
    return refitOnResize(view, fit);
  }, [screen, prompt, upperAnswer, scale]);
}
