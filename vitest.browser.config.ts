import { defineConfig } from 'vitest/config';

// Browser tests drive Debian's chromium against web-dist/ as the host serves it (see
// tests/browser/harness.ts); the set-up brings the host's test server up to date first.
export default defineConfig({
  test: {
    include: ['tests/browser/**/*.test.ts'],
    environment: 'node',
    globalSetup: ['tests/browser/buildTestServer.ts'],
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
    // waits for a condition get room on a loaded machine
    expect: { poll: { timeout: 15_000 } },
  },
});
