// A private sound server for a desktop test: PulseAudio with one null sink, whose monitor
// records exactly what the program plays, sample by sample. The program finds the server
// through PULSE_SERVER; the server runs in the test's throw-away HOME and is stopped by PID.
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { start, waitFor, type Started } from '../support/processes';

export const SAMPLE_RATE = 16_000;
const SINK = 'rw2';

export interface SoundServer {
  /** what the program needs in its environment to play here */
  readonly env: NodeJS.ProcessEnv;
  /** waits until the server takes connections */
  ready(): Promise<void>;
  /** starts recording the sink's monitor; stop() gives the samples recorded (16-bit, mono) */
  record(): Recording;
  stop(): Promise<void>;
}

export interface Recording {
  stop(): Promise<Int16Array>;
}

/** Started in `folder` (the HOME's runtime folder, which the web view's sandbox lets through). */
export function startSoundServer(folder: string, baseEnv: NodeJS.ProcessEnv): SoundServer {
  const dir = join(folder, 'pulse');
  mkdirSync(dir, { recursive: true, mode: 0o700 });
  const socket = join(dir, 'native');
  const env = { ...baseEnv, PULSE_SERVER: `unix:${socket}` };
  const server: Started = start(
    'pulseaudio',
    [
      '-n',
      '--daemonize=no',
      '--exit-idle-time=-1',
      '--disable-shm=yes',
      '--use-pid-file=no',
      '-L',
      `module-native-protocol-unix socket=${socket} auth-anonymous=1`,
      '-L',
      `module-null-sink sink_name=${SINK} rate=${SAMPLE_RATE} channels=1`,
    ],
    { ...baseEnv, HOME: folder, XDG_RUNTIME_DIR: folder },
  );
  return {
    env,
    async ready() {
      await waitFor('the sound server', () => {
        if (server.child.exitCode !== null) throw new Error(`pulseaudio ended: ${server.output()}`);
        return existsSync(socket) ? true : undefined;
      });
    },
    record() {
      const recorder = start(
        'parec',
        [`--server=unix:${socket}`, `--device=${SINK}.monitor`, '--raw', '--format=s16le', `--rate=${SAMPLE_RATE}`, '--channels=1', '--latency-msec=20'],
        env,
      );
      const chunks: Buffer[] = [];
      recorder.child.stdout?.removeAllListeners('data');
      recorder.child.stdout?.on('data', (chunk: Buffer) => chunks.push(chunk));
      return {
        async stop() {
          await recorder.stop();
          const bytes = Buffer.concat(chunks);
          return new Int16Array(bytes.buffer, bytes.byteOffset, Math.floor(bytes.length / 2));
        },
      };
    },
    stop: () => server.stop(),
  };
}

/** Root mean square of the samples (0 for digital silence, about 3,000 for speech at a usual level). */
export function rms(samples: Int16Array): number {
  if (samples.length === 0) return 0;
  let sum = 0;
  for (const sample of samples) sum += sample * sample;
  return Math.sqrt(sum / samples.length);
}
