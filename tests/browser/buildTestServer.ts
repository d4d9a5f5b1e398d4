// Runs once before the browser tests: brings the test server up to date in the host's test
// build, which packs the current web-dist/ (rebuilding the interface first when its sources
// changed). A server given by RW2_TEST_SERVER is taken as it is.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT } from '../e2e/paths';
import { TEST_BUILD_DIR } from './testServerPath';

export default function setup(): void {
  if (process.env.RW2_TEST_SERVER) return;
  const run = (args: string[]) => execFileSync('cmake', args, { cwd: ROOT, stdio: ['ignore', 'ignore', 'inherit'] });
  if (!existsSync(join(TEST_BUILD_DIR, 'CMakeCache.txt'))) run(['-S', '.', '-B', TEST_BUILD_DIR, '-DCMAKE_BUILD_TYPE=Debug']);
  run(['--build', TEST_BUILD_DIR, '-j2', '--target', 'rw2-test-server']);
}
