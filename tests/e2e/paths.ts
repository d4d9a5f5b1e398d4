// Folders of the repository. Both these tests (tests/e2e/) and the benchmark bundle
// (build/bench/) sit two levels below the root.
import { join, resolve } from 'node:path';

export const ROOT = resolve(__dirname, '../..');
export const E2E_DIR = join(ROOT, 'tests/e2e');
