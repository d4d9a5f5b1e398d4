// The flicker of the three flames over the prompt, computed from the time since they started.

export interface FlameMotion {
  scale: readonly [start: number, target: number];
  opacity: readonly [start: number, target: number];
  /** duration of each of the two legs of a cycle */
  legMs: number;
}

export const FLAMES: readonly FlameMotion[] = [
  { scale: [1, 1.2], opacity: [0.8, 1], legMs: 700 },
  { scale: [0.9, 1.15], opacity: [0.6, 0.9], legMs: 600 },
  { scale: [1.1, 1.25], opacity: [0.7, 1], legMs: 800 },
];

/** Share of the way covered at fraction p of a leg. */
export function easeInOutQuad(p: number): number {
  return p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) ** 2;
}

/**
 * One animated value: start → target, then target → 1, and back to start at each new cycle.
 */
export function cycleValue(start: number, target: number, legMs: number, elapsedMs: number): number {
  const phase = ((elapsedMs % (2 * legMs)) + 2 * legMs) % (2 * legMs);
  if (phase < legMs) return start + (target - start) * easeInOutQuad(phase / legMs);
  return target + (1 - target) * easeInOutQuad((phase - legMs) / legMs);
}

export interface FlameLook {
  scale: number;
  opacity: number;
}

/**
 * The most a flame is drawn with. A flame that reaches full opacity changes how the web view
 * layers it, and each such change repaints the whole scrolling play block (900 × 528 pixels
 * instead of the flames' 90 × 30, three times the cost of a beat); a thousandth less looks the
 * same on the screen.
 */
export const MAX_DRAWN_OPACITY = 0.999;

export function drawnOpacity(opacity: number): number {
  return Math.min(opacity, MAX_DRAWN_OPACITY);
}

export function flameLooks(elapsedMs: number): FlameLook[] {
  return FLAMES.map((f) => ({
    scale: cycleValue(f.scale[0], f.scale[1], f.legMs, elapsedMs),
    opacity: cycleValue(f.opacity[0], f.opacity[1], f.legMs, elapsedMs),
  }));
}

/**
 * How long each look of the flames is held: a little over three looks a second, each the eased
 * value at its moment, two to three looks a leg and the jump back at each cycle, which still
 * reads as a flicker. Each repaint of the web view costs about 3 ms of CPU in the web process
 * and the window's process however small the change (a pre-drawn picture instead of the glyph,
 * a contained box or a canvas cost the same or more), and each beat about 1 ms more for its
 * timer and style, so the beat sets what the game screen costs at rest: about half a percent
 * of a core for each look a second.
 */
export const FLAME_STEP_MS = 300;
