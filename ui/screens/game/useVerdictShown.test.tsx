// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { describe, expect, it, vi } from 'vitest';
import type { RoundState } from '../../../rules';
import { frameClock } from '../../components/testing/frameClock';
import { useVerdictShown } from './useVerdictShown';

function Round({ round }: { round: RoundState }) {
  return <div data-verdict={String(useVerdictShown(round))} />;
}

const round = (outcome: RoundState['outcome']): RoundState => ({
  prompt: 'das Buch',
  answer: 'book',
  upperAnswer: 'BOOK',
  revealed: [true, true, true, outcome === 'win'],
  guessed: [],
  fails: 0,
  outcome,
});

const { root, drawFrame } = frameClock();

const verdict = () => root().querySelector('div')!.dataset.verdict;

describe('the verdict of a round', () => {
  it('comes in the frame after the one that shows the round ended', () => {
    const playing = round(null);
    act(() => render(<Round round={playing} />, root()));
    drawFrame();
    expect(verdict()).toBe('false');
    playing.outcome = 'win';
    act(() => render(<Round round={playing} />, root()));
    expect(verdict()).toBe('false');
    drawFrame();
    expect(verdict()).toBe('true');
  });

  it('is not carried over to the next round', () => {
    const playing = round(null);
    act(() => render(<Round round={playing} />, root()));
    playing.outcome = 'lose';
    act(() => render(<Round round={playing} />, root()));
    drawFrame();
    expect(verdict()).toBe('true');
    act(() => render(<Round round={round(null)} />, root()));
    expect(verdict()).toBe('false');
    act(() => render(<Round round={round('win')} />, root()));
    expect(verdict()).toBe('false');
  });

  it('comes a second later in a window that draws no frames', () => {
    const playing = round(null);
    act(() => render(<Round round={playing} />, root()));
    playing.outcome = 'win';
    act(() => render(<Round round={playing} />, root()));
    act(() => void vi.advanceTimersByTime(999));
    expect(verdict()).toBe('false');
    act(() => void vi.advanceTimersByTime(1));
    expect(verdict()).toBe('true');
  });
});
