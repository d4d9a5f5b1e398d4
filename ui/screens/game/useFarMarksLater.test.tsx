// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { describe, expect, it, vi } from 'vitest';
import type { RoundState } from '../../../rules';
import { frameClock } from '../../components/testing/frameClock';
import { useFarMarksLater } from './useFarMarksLater';

function Marks({ round }: { round: RoundState }) {
  const { fails, outcome } = useFarMarksLater(round);
  return <div data-marks={`${fails} ${outcome}`} />;
}

const round = (fails: number, outcome: RoundState['outcome'] = null): RoundState => ({
  prompt: 'das Buch',
  answer: 'book',
  upperAnswer: 'BOOK',
  revealed: [false, false, false, false],
  guessed: [],
  fails,
  outcome,
});

const { root, drawFrame } = frameClock();

const marks = () => root().querySelector('div')!.dataset.marks;
const show = (shown: RoundState) => act(() => render(<Marks round={shown} />, root()));

describe('the runes, the count and the axe', () => {
  const cases: { change: string; from: RoundState; to: RoundState; atOnce: string; later: string }[] = [
    { change: 'a mistake', from: round(2), to: round(3), atOnce: '2 null', later: '3 null' },
    { change: "the round's last mistake", from: round(5), to: round(6, 'lose'), atOnce: '5 null', later: '6 lose' },
    { change: 'a new round', from: round(6, 'lose'), to: round(0), atOnce: '0 null', later: '0 null' },
  ];
  for (const { change, from, to, atOnce, later } of cases) {
    it(`after ${change}: ${atOnce} in its own frame, ${later} in the next`, () => {
      show(from);
      drawFrame();
      show(to);
      expect(marks()).toBe(atOnce);
      drawFrame();
      expect(marks()).toBe(later);
    });
  }

  it('follow a second later in a window that draws no frames', () => {
    show(round(1));
    show(round(2));
    act(() => void vi.advanceTimersByTime(999));
    expect(marks()).toBe('1 null');
    act(() => void vi.advanceTimersByTime(1));
    expect(marks()).toBe('2 null');
  });
});
