// Runs once before the browser tests: brings the test server up to date, so that it serves the
// current interface. A server given by RW2_TEST_SERVER is taken as it is.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { ROOT } from '../support/paths';

export default function setup(): void {
  if (process.env.RW2_TEST_SERVER) return;
  execFileSync('bash', [join(ROOT, 'scripts/build-test-server.sh')], { stdio: ['ignore', 'inherit', 'inherit'] });
}
