// The one random source of the rules, replaceable so tests can fix every draw.
import type { RandomSource } from './types';

// Looked up at each draw, so a page that replaces Math.random steers the game too.
const platformSource: RandomSource = () => Math.random();

let source: RandomSource = platformSource;

/** Replaces the random source; called without one, goes back to Math.random. */
export function setRandomSource(next?: RandomSource): void {
  source = next ?? platformSource;
}

/** A uniform index into a list of `length` elements (length ≥ 1). */
export function randomIndex(length: number): number {
  const index = Math.floor(source() * length);
  // Guard against a source that strays outside [0, 1).
  return Math.min(length - 1, Math.max(0, Number.isNaN(index) ? 0 : index));
}
