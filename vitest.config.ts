import { defineConfig } from 'vitest/config';

export default defineConfig({
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  test: {
    include: ['rules/**/*.test.ts', 'storage/**/*.test.ts', 'ui/**/*.test.{ts,tsx}', 'assets/**/*.test.ts'],
    environment: 'node',
    // decoding the large pictures takes seconds on a loaded machine
    testTimeout: 60_000,
  },
});
