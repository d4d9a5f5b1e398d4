import { describe, expect, it } from 'vitest';
import { ANSWER_SIZES, PROMPT_SIZES, smaller, type Sizes } from './useRoundFits';

describe('shrinking prompt and answer for a long pair', () => {
  const steps = () => {
    const seen: Sizes[] = [];
    let at: Sizes | null = { prompt: PROMPT_SIZES.largest, answer: ANSWER_SIZES.largest };
    while (at) {
      seen.push(at);
      at = smaller(at);
    }
    return seen;
  };

  it('lets the answer give way to the prompt size first, then both by turns, a pixel a step, down to the smallest', () => {
    const seen = steps();
    expect(seen.slice(0, 5)).toEqual([
      { prompt: 24, answer: 26 },
      { prompt: 24, answer: 25 },
      { prompt: 24, answer: 24 },
      { prompt: 24, answer: 23 },
      { prompt: 23, answer: 23 },
    ]);
    expect(seen.at(-1)).toEqual({ prompt: PROMPT_SIZES.smallest, answer: ANSWER_SIZES.smallest });
    seen.slice(1).forEach((s, i) => expect(s.prompt + s.answer).toBe(seen[i]!.prompt + seen[i]!.answer - 1));
  });
});
