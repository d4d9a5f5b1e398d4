// Process facts from /proc: the memory of a process tree, and when a process started.
import { readFileSync } from 'node:fs';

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
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const ticks = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19]);
  const uptimeSeconds = Number(readFileSync('/proc/uptime', 'utf8').split(' ')[0]);
  const bootedAt = Date.now() - uptimeSeconds * 1000;
  return bootedAt + (ticks * 1000) / CLOCK_TICKS_PER_SECOND;
}

/** CPU time (user + system) that the processes have used so far, in seconds. */
export function cpuSeconds(pids: number[]): number {
  let ticks = 0;
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // ended while we looked
    }
  }
  return ticks / CLOCK_TICKS_PER_SECOND;
}

/** Anonymous memory (heap, JIT, decoded pictures: nothing backed by a file) of one process. */
export function anonymousKiB(pid: number): number {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  return Number(rollup.match(/^Anonymous:\s+(\d+) kB/m)?.[1] ?? NaN);
}

export function commandName(pid: number): string {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return '';
  }
}
