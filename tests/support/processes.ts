// Processes the tests start themselves: the browser tests' test server, and the desktop tests'
// Xvfb on a free display and WebKitWebDriver on a free port. Each one is stopped again by its PID.
import { spawn, type ChildProcess } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, type AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const sleep = (ms: number) => new Promise<void>((done) => setTimeout(done, ms));

/** Polls `probe` until it returns something other than undefined, or fails after `timeoutMs`. */
export async function waitFor<T>(what: string, probe: () => Promise<T | undefined> | T | undefined, timeoutMs = 15_000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let lastError: unknown;
  for (;;) {
    try {
      const value = await probe();
      if (value !== undefined) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > deadline) {
      const cause = lastError instanceof Error ? ` (last error: ${lastError.message})` : '';
      throw new Error(`timed out waiting for ${what}${cause}`);
    }
    await sleep(100);
  }
}

function statFields(pid: number): string[] {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  // the fields after the command name, which may itself hold spaces and parentheses
  return stat.slice(stat.lastIndexOf(')') + 2).split(' ');
}

/** `root` and every process below it, parents before their children. */
export function processTree(root: number): number[] {
  const children = new Map<number, number[]>();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const parent = Number(statFields(Number(name))[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(name)]);
    } catch {
      // ended while we looked
    }
  }
  const tree: number[] = [];
  const visit = (pid: number) => {
    tree.push(pid);
    for (const child of children.get(pid) ?? []) visit(child);
  };
  visit(root);
  return tree;
}

/**
 * Every process started with `HOME` set to `home`: the program, its web, network and sandbox
 * helpers, wherever they have been re-parented to.
 */
export function processesWithHome(home: string): number[] {
  const wanted = `\0HOME=${home}\0`;
  const found: number[] = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name) || Number(name) === process.pid) continue;
    try {
      if (`\0${readFileSync(`/proc/${name}/environ`, 'latin1')}`.includes(wanted) && isAlive(Number(name))) found.push(Number(name));
    } catch {
      // ended while we looked, or not ours to read
    }
  }
  return found;
}

export function isAlive(pid: number): boolean {
  try {
    process.kill(pid, 0);
    // a zombie still answers signal 0 until its parent reaps it
    return statFields(pid)[0] !== 'Z';
  } catch {
    return false;
  }
}

/**
 * Stops `pid` and then whatever of its process tree outlived it (a web process held by its
 * sandbox may).
 */
export async function stopTree(pid: number): Promise<void> {
  const tree = isAlive(pid) ? processTree(pid) : [];
  await stopPid(pid);
  for (const other of tree.slice(1)) await stopPid(other, 1_000);
}

/** Sends SIGTERM to `pid`, then SIGKILL when it has not ended within `graceMs`. */
export async function stopPid(pid: number, graceMs = 3_000): Promise<void> {
  if (!isAlive(pid)) return;
  try {
    process.kill(pid, 'SIGTERM');
  } catch {
    return;
  }
  const deadline = Date.now() + graceMs;
  while (isAlive(pid) && Date.now() < deadline) await sleep(50);
  if (isAlive(pid)) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // ended in the meantime
    }
  }
}

export interface Started {
  readonly pid: number;
  readonly child: ChildProcess;
  /** stderr and stdout collected so far, for failure messages */
  output(): string;
  /** resolves with the exit code (or 128 + signal number) */
  readonly exited: Promise<number>;
  stop(): Promise<void>;
}

const SIGNALS: Record<string, number> = { SIGHUP: 1, SIGINT: 2, SIGKILL: 9, SIGSEGV: 11, SIGTERM: 15, SIGABRT: 6 };

export function start(command: string, args: string[], env: NodeJS.ProcessEnv, extraFds = 0): Started {
  const stdio: ('ignore' | 'pipe')[] = ['ignore', 'pipe', 'pipe'];
  for (let i = 0; i < extraFds; i++) stdio.push('pipe');
  const child = spawn(command, args, { env, stdio });
  if (child.pid === undefined) throw new Error(`could not start ${command}`);
  const pid = child.pid;
  let output = '';
  const collect = (chunk: Buffer) => {
    output = (output + chunk.toString()).slice(-20_000);
  };
  child.stdout?.on('data', collect);
  child.stderr?.on('data', collect);
  const exited = new Promise<number>((done) => {
    child.on('exit', (code, signal) => done(code ?? 128 + (signal ? (SIGNALS[signal] ?? 0) : 0)));
  });
  return {
    pid,
    child,
    output: () => output,
    exited,
    stop: async () => {
      if (child.exitCode !== null || child.signalCode !== null) return;
      await stopPid(pid);
      await Promise.race([exited, sleep(1_000)]);
    },
  };
}

/** A port that was free a moment ago. */
export async function freePort(): Promise<number> {
  const server = createServer();
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address() as AddressInfo;
  await new Promise<void>((done) => server.close(() => done()));
  return port;
}

export interface Display {
  /** e.g. ":3" */
  readonly name: string;
  stop(): Promise<void>;
}

/** Starts Xvfb on a display number it picks itself (-displayfd), so parallel runs never clash. */
export async function startXvfb(width = 1280, height = 800): Promise<Display> {
  const xvfb = start(
    'Xvfb',
    ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-noreset'],
    process.env,
    1,
  );
  const number = await new Promise<string>((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`Xvfb did not report its display: ${xvfb.output()}`)), 15_000);
    const fd3 = xvfb.child.stdio[3] as NodeJS.ReadableStream;
    fd3.on('data', (chunk: Buffer) => {
      text += chunk.toString();
      if (text.includes('\n')) {
        clearTimeout(timer);
        resolve(text.trim());
      }
    });
    void xvfb.exited.then((code) => reject(new Error(`Xvfb ended with ${code}: ${xvfb.output()}`)));
  }).catch(async (error: unknown) => {
    await xvfb.stop();
    throw error;
  });
  return { name: `:${number}`, stop: () => xvfb.stop() };
}

/** A throw-away HOME with its own XDG folders; `remove()` deletes all of it. */
export interface Home {
  readonly path: string;
  readonly env: NodeJS.ProcessEnv;
  /** the folder in which the program keeps its profile */
  readonly profileDir: string;
  /** addresses handed to the system's browser so far */
  handedOut(): string[];
  /** stops every process still living in this HOME, then deletes it */
  remove(): Promise<void>;
}

/**
 * Makes a stand-in browser the default for web and mail links in this HOME: it only writes
 * down the address, so no test ever starts a real browser.
 */
function installStandInBrowser(home: string, dataHome: string, configHome: string): string {
  const log = join(home, 'handed-out.txt');
  const script = join(home, 'stand-in-browser.sh');
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`);
  chmodSync(script, 0o755);
  mkdirSync(join(dataHome, 'applications'), { recursive: true });
  const schemes = ['http', 'https', 'mailto'].map((s) => `x-scheme-handler/${s}`);
  writeFileSync(
    join(dataHome, 'applications', 'rw2-stand-in-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Stand-in browser\nExec=${script} %u\nNoDisplay=true\nMimeType=${schemes.join(';')};\n`,
  );
  mkdirSync(configHome, { recursive: true });
  writeFileSync(
    join(configHome, 'mimeapps.list'),
    `[Default Applications]\n${schemes.map((s) => `${s}=rw2-stand-in-browser.desktop`).join('\n')}\n`,
  );
  return log;
}

export function makeHome(display: Display, prefix = 'rw2-e2e-'): Home {
  const path = mkdtempSync(join(tmpdir(), prefix));
  const runtime = join(path, 'runtime');
  mkdirSync(runtime, { mode: 0o700 });
  const dataHome = join(path, '.local', 'share');
  const configHome = join(path, '.config');
  const log = installStandInBrowser(path, dataHome, configHome);
  const env: NodeJS.ProcessEnv = {
    PATH: process.env.PATH,
    LANG: 'C.UTF-8',
    HOME: path,
    XDG_DATA_HOME: dataHome,
    XDG_CONFIG_HOME: configHome,
    XDG_CACHE_HOME: join(path, '.cache'),
    XDG_RUNTIME_DIR: runtime,
    DISPLAY: display.name,
    // no session bus or accessibility bus exists under Xvfb
    NO_AT_BRIDGE: '1',
    GTK_A11Y: 'none',
  };
  return {
    path,
    env,
    profileDir: join(dataHome, 'com.nebelfjord.rabenwort2'),
    handedOut: () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean) : []),
    remove: async () => {
      // helpers of an ended program may still be writing their caches here
      for (let round = 0; round < 3; round++) {
        const left = processesWithHome(path);
        if (left.length === 0) break;
        await Promise.all(left.map((pid) => stopPid(pid, 2_000)));
      }
      rmSync(path, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    },
  };
}

export interface Driver {
  readonly url: string;
  stop(): Promise<void>;
}

/** Starts WebKitWebDriver with `env` (the environment the program inherits) on a free port. */
export async function startDriver(env: NodeJS.ProcessEnv): Promise<Driver> {
  for (let attempt = 0; ; attempt++) {
    const port = await freePort();
    const driver = start('WebKitWebDriver', [`--port=${port}`], env);
    const url = `http://127.0.0.1:${port}`;
    try {
      await waitFor('WebKitWebDriver to answer', async () => {
        if (driver.child.exitCode !== null) throw new Error(`driver ended: ${driver.output()}`);
        const response = await fetch(`${url}/status`);
        return response.ok ? true : undefined;
      }, 10_000);
      return { url, stop: () => driver.stop() };
    } catch (error) {
      await driver.stop();
      if (attempt >= 2) throw error;
    }
  }
}

export function fileExists(path: string): boolean {
  return existsSync(path);
}

/** Processes whose command name starts with `name`, among `pids`. */
export function named(pids: number[], name: string): number[] {
  return pids.filter((pid) => {
    try {
      return readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith(name);
    } catch {
      return false;
    }
  });
}

export interface Killer {
  /** the PIDs killed so far, in order */
  readonly killed: number[];
  stop(): void;
}

/**
 * Kills each new process named `name` in `home` the moment it is seen, `count` of them, polling
 * as fast as the event loop allows so that a process is caught while it still starts.
 */
export function killEachNew(home: string, name: string, count: number): Killer {
  const killed: number[] = [];
  let stopped = false;
  const wanted = `\0HOME=${home}\0`;
  const inHome = (pid: number) => {
    try {
      return `\0${readFileSync(`/proc/${pid}/environ`, 'latin1')}`.includes(wanted);
    } catch {
      return false;
    }
  };
  const poll = () => {
    if (stopped || killed.length >= count) return;
    // the command name first: cheap, so a scan takes a few milliseconds
    const pids = readdirSync('/proc').filter((entry) => /^\d+$/.test(entry)).map(Number);
    for (const pid of named(pids, name)) {
      if (killed.includes(pid) || killed.length >= count || !inHome(pid)) continue;
      try {
        process.kill(pid, 'SIGKILL');
        killed.push(pid);
      } catch {
        // ended by itself
      }
    }
    setImmediate(poll);
  };
  poll();
  return {
    killed,
    stop: () => {
      stopped = true;
    },
  };
}
