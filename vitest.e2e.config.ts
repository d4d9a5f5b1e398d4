import { defineConfig } from 'vitest/config';

// Desktop end-to-end tests: the real program under WebKitWebDriver on Xvfb (see tests/e2e/).
// Run through scripts/test-e2e.sh, which builds the program with automation support first.
export default defineConfig({
  test: {
    include: ['tests/e2e/**/*.test.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // each file starts its own Xvfb, driver and program; one at a time on a small machine
    fileParallelism: false,
  },
});
