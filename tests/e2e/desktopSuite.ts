// One desktop for a test file or describe block: opened before its tests and closed after them,
// with the program already started on it when asked. Kept apart from desktop.ts, which the
// benchmark bundles without the test runner.
import { afterAll, beforeAll } from 'vitest';
import { Desktop, type RunningGame } from './desktop';
import type { Home } from '../support/processes';
import { waitForRoute } from './screens';

export interface DesktopSuite {
  readonly desktop: Desktop;
  /** the program started before the tests, or the one a test started since */
  game: RunningGame;
}

export interface SuiteStart {
  /** what the program finds in its throw-away HOME instead of the default */
  environment?: (home: Home) => NodeJS.ProcessEnv;
  /** start the program before the tests */
  launch?: boolean;
  /** with `launch`: wait until the program shows this route */
  route?: string;
}

export function desktopSuite(start: SuiteStart = {}): DesktopSuite {
  const suite = {} as { desktop: Desktop; game: RunningGame };
  beforeAll(async () => {
    suite.desktop = await Desktop.open(start.environment);
    if (!start.launch) return;
    suite.game = await suite.desktop.launch();
    if (start.route) await waitForRoute(suite.game.session, start.route);
  });
  afterAll(async () => {
    await suite.desktop?.close();
  });
  return suite;
}
