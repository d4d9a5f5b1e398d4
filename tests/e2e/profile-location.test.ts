// Profile locations the program cannot use (a file where a folder belongs, a folder it may not
// write): the game still opens and plays, keeps nothing, says so in one line on stderr and
// tells the page through its start address; it never crashes. A broken cache location alone
// costs nothing that is kept.
import { execFileSync } from 'node:child_process';
import { chmodSync, mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { PROGRAM } from './desktop';
import { desktopSuite } from './desktopSuite';
import { makeHome, processTree, start, startXvfb, stopTree, waitFor, type Display, type Home } from '../support/processes';
import { waitForRoute } from './screens';
import { closeWindow, findWindow, meanColour } from './xwindow';

const TITLE = 'Rabenwort 2 – Nebelfjord';
const PROFILE_NAME = 'com.nebelfjord.rabenwort2';

/** Gives `path` and everything below it to the user nobody. */
function giveToNobody(path: string): void {
  execFileSync('chown', ['-R', 'nobody:nogroup', path]);
}

interface Case {
  name: string;
  /** changes the HOME; returns the environment and the profile folder the program is told about */
  arrange(home: Home): { env: NodeJS.ProcessEnv; profile: string };
  asNobody?: boolean;
  /** the reason the stderr line gives, or null when the profile is fine */
  reason: string | null;
}

const CASES: Case[] = [
  {
    name: 'XDG_DATA_HOME is a regular file',
    arrange: (home) => {
      const file = join(home.path, 'data-file');
      writeFileSync(file, 'x');
      return { env: { ...home.env, XDG_DATA_HOME: file }, profile: join(file, PROFILE_NAME) };
    },
    reason: 'Not a directory',
  },
  {
    name: 'the profile folder is a regular file',
    arrange: (home) => {
      mkdirSync(join(home.profileDir, '..'), { recursive: true });
      writeFileSync(home.profileDir, 'x');
      return { env: home.env, profile: home.profileDir };
    },
    reason: 'Not a directory',
  },
  {
    name: 'the profile folder cannot be written by its user',
    asNobody: true,
    arrange: (home) => {
      mkdirSync(home.profileDir, { recursive: true });
      giveToNobody(home.path);
      chmodSync(home.profileDir, 0o555);
      return { env: home.env, profile: home.profileDir };
    },
    reason: 'Permission denied',
  },
  {
    name: 'XDG_CACHE_HOME and XDG_CONFIG_HOME are regular files',
    arrange: (home) => {
      const file = join(home.path, 'not-a-folder');
      writeFileSync(file, 'x');
      return { env: { ...home.env, XDG_CACHE_HOME: file, XDG_CONFIG_HOME: file }, profile: home.profileDir };
    },
    reason: null,
  },
];

describe('a profile location that cannot be used', () => {
  let display: Display;
  beforeAll(async () => {
    display = await startXvfb();
  });
  afterAll(async () => {
    await display?.stop();
  });

  it.each(CASES)('$name: the game opens, says why once, and ends with 0', async ({ arrange, asNobody, reason }) => {
    const home = makeHome(display, 'rw2-profile-');
    const { env, profile } = arrange(home);
    const program = asNobody
      ? start('setpriv', ['--reuid=nobody', '--regid=nogroup', '--clear-groups', '--', PROGRAM], env)
      : start(PROGRAM, [], env);
    try {
      await waitFor('the game window', () => (findWindow(display.name, TITLE)?.viewable ? true : undefined), 30_000);
      // the home screen is dark; a web process that never started leaves the view white
      await waitFor('the dark home screen', () => {
        const mean = meanColour(display.name, TITLE);
        return mean && Math.max(...mean) < 110 ? mean : undefined;
      }, 30_000);
      const lines = program.output().split('\n').filter((line) => line.includes('profile'));
      if (reason === null) {
        expect(lines).toEqual([]);
      } else {
        expect(lines).toEqual([`cannot keep the profile in ${profile}: ${reason}; nothing will be saved`]);
      }
      expect(closeWindow(display.name, TITLE)).toBe(true);
      const code = await Promise.race([program.exited, new Promise<string>((done) => setTimeout(() => done('still running'), 15_000))]);
      expect(code, program.output()).toBe(0);
    } finally {
      await stopTree(program.pid);
      await home.remove();
    }
  });
});

describe('copies of a profile that can only be read', () => {
  let display: Display;
  beforeAll(async () => {
    display = await startXvfb();
  });
  afterAll(async () => {
    await display?.stop();
  });

  it('left by 10 killed starts are gone after the next start', async () => {
    const home = makeHome(display, 'rw2-copies-');
    mkdirSync(home.profileDir, { recursive: true });
    const scratch = join(home.path, 'tmp');
    mkdirSync(scratch);
    giveToNobody(home.path);
    chmodSync(home.profileDir, 0o555);
    const env = { ...home.env, TMPDIR: scratch };
    const copies = () => readdirSync(scratch).filter((name) => name.startsWith('rw2-profile-copy-'));
    const startAsNobody = () => start('setpriv', ['--reuid=nobody', '--regid=nogroup', '--clear-groups', '--', PROGRAM], env);
    const window = () => waitFor('the game window', () => (findWindow(display.name, TITLE)?.viewable ? true : undefined), 30_000);
    let left: string[] = [];
    try {
      for (let run = 1; run <= 10; run++) {
        const program = startAsNobody();
        await window();
        for (const pid of processTree(program.pid)) {
          try {
            process.kill(pid, 'SIGKILL');
          } catch {
            // already gone
          }
        }
        await program.exited;
        await waitFor('the window to go', () => (findWindow(display.name, TITLE) ? undefined : true), 30_000);
        // the killed start's copy stays; the one its killed predecessor left went at its start
        left = copies();
        expect(left).toHaveLength(1);
      }

      const next = startAsNobody();
      try {
        await window();
        const during = copies();
        expect(during).toHaveLength(1); // its own
        expect(during).not.toEqual(left);
        expect(closeWindow(display.name, TITLE)).toBe(true);
        expect(await next.exited, next.output()).toBe(0);
      } finally {
        await stopTree(next.pid);
      }
      expect(copies()).toEqual([]);
    } finally {
      await home.remove();
    }
  }, 300_000);
});

describe('the page of a game that keeps nothing', () => {
  const suite = desktopSuite({
    environment: (home) => {
      const file = join(home.path, 'data-file');
      writeFileSync(file, 'x');
      return { ...home.env, XDG_DATA_HOME: file };
    },
  });

  it('is opened at the start address with ?storage=memory and still plays', async () => {
    const game = await suite.desktop.launch();
    const address = new URL(await game.session.currentUrl());
    expect(address.pathname).toBe('/');
    expect(address.search).toBe('?storage=memory');
    await waitForRoute(game.session, 'index');
    // storage works for this run, in memory
    await game.session.execute("localStorage.setItem('rw2_e2e', 'da');");
    expect(await game.session.execute<string>("return localStorage.getItem('rw2_e2e');")).toBe('da');
    expect(await game.quit()).toBe(0);
  });
});
