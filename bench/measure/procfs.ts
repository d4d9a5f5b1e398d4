// Process facts from /proc: a process tree, its memory, and when a process started.
import { readdirSync, readFileSync } from 'node:fs';

function statFields(pid: number): string[] {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  // fields after the command name, which may itself hold spaces and parentheses
  return stat.slice(stat.lastIndexOf(')') + 2).split(' ');
}

/** `root` and every process below it. */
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

export interface Memory {
  /** proportional set size: shared pages split among the processes that map them */
  pssKiB: number;
  rssKiB: number;
  processes: string[];
}

export function memoryOf(pids: number[]): Memory {
  let pssKiB = 0;
  let rssKiB = 0;
  const processes: string[] = [];
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      pssKiB += Number(rollup.match(/^Pss:\s+(\d+) kB/m)?.[1] ?? 0);
      rssKiB += Number(rollup.match(/^Rss:\s+(\d+) kB/m)?.[1] ?? 0);
      processes.push(readFileSync(`/proc/${pid}/comm`, 'utf8').trim());
    } catch {
      // a process that has ended holds no memory
    }
  }
  return { pssKiB, rssKiB, processes };
}

const CLOCK_TICKS_PER_SECOND = 100;

/** Wall-clock time (ms since the epoch) at which `pid` started, to about 10 ms. */
export function startedAt(pid: number): number {
  const ticks = Number(statFields(pid)[19]);
  const uptimeSeconds = Number(readFileSync('/proc/uptime', 'utf8').split(' ')[0]);
  const bootedAt = Date.now() - uptimeSeconds * 1000;
  return bootedAt + (ticks * 1000) / CLOCK_TICKS_PER_SECOND;
}
