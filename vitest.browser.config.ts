import { defineConfig } from 'vitest/config';

// Browser tests drive Debian's chromium against the built web-dist/ (see tests/browser/harness.ts).
export default defineConfig({
  test: {
    include: ['tests/browser/**/*.test.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});
