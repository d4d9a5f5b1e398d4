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

export function flameLooks(elapsedMs: number): FlameLook[] {
  return FLAMES.map((f) => ({
    scale: cycleValue(f.scale[0], f.scale[1], f.legMs, elapsedMs),
    opacity: cycleValue(f.opacity[0], f.opacity[1], f.legMs, elapsedMs),
  }));
}

/** The quadratic ease-in-out as a CSS easing function: the curve sampled every `step` of a leg. */
export function easeInOutQuadCss(step = 0.05): string {
  const stops: string[] = [];
  for (let i = 0; i * step <= 1 + 1e-9; i++) {
    const p = Math.min(1, i * step);
    stops.push(`${+easeInOutQuad(p).toFixed(5)} ${+(p * 100).toFixed(3)}%`);
  }
  return `linear(${stops.join(', ')})`;
}

const QUAD_BEZIER = 'cubic-bezier(0.455, 0.03, 0.515, 0.955)';

/** The keyframe name of flame `index`. */
export const flameAnimationName = (index: number) => `rw2-flame-${index}`;

/**
 * Each flame's cycle as CSS keyframes: start → target and target → 1, each leg on the
 * quadratic ease-in-out; the animation's next iteration jumps back to the start values.
 */
export function flameKeyframes(easing = easeInOutQuadCss()): string {
  // a web view without linear() easing keeps the close cubic Bézier before it
  const timing = `animation-timing-function: ${QUAD_BEZIER}; animation-timing-function: ${easing};`;
  return FLAMES.map((f, i) => {
    const at = (scale: number, opacity: number) => `transform: scale(${scale}); opacity: ${opacity};`;
    return (
      `@keyframes ${flameAnimationName(i)} {` +
      ` 0% { ${at(f.scale[0], f.opacity[0])} ${timing} }` +
      ` 50% { ${at(f.scale[1], f.opacity[1])} ${timing} }` +
      ` 100% { ${at(1, 1)} } }`
    );
  }).join('\n');
}
