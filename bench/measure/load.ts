// Another program keeping one core busy, for figures under load.
import { spawn } from 'node:child_process';

export interface Load {
  stop(): Promise<void>;
}

/** Starts a process that spins on one core until stopped (by its PID). */
export function keepOneCoreBusy(): Load {
  const spinner = spawn(process.execPath, ['-e', 'for (;;) {}'], { stdio: 'ignore' });
  const ended = new Promise<void>((done) => spinner.once('exit', () => done()));
  return {
    async stop() {
      if (spinner.exitCode === null && spinner.signalCode === null) process.kill(spinner.pid!, 'SIGKILL');
      await ended;
    },
  };
}
