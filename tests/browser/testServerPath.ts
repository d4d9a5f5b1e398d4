// Where the browser tests find the test server: RW2_TEST_SERVER, or the host's test build.
import { join } from 'node:path';
import { ROOT } from '../e2e/paths';

export const TEST_BUILD_DIR = join(ROOT, 'build/test');
export const TEST_SERVER = process.env.RW2_TEST_SERVER ?? join(TEST_BUILD_DIR, 'host/tools/test-server/rw2-test-server');
