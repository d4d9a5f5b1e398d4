// The benchmark run behind `make bench` (scripts/bench.sh builds what it needs, bundles this
// file and runs it with node). Prints Markdown tables; measures, never judges.
//
//   node build/bench/measure.cjs --floor=… --game=… --release=… --manifest=… --request-json=… [--runs=5] [--out=…]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { LETTERS, toUpper, WORDS } from '../../rules';
import { startServer } from '../../tests/browser/harness';
import { ROOT } from '../../tests/e2e/paths';
import { processTree, sleep, startXvfb, waitFor, type Display } from '../../tests/e2e/processes';
import { launchChromium, launchWebKit, type Launched } from './engines';
import { KEY_LATENCIES, MASKED_ANSWER, PAINT_TIMES, PRESS_BUTTON, RECORD_KEY_LATENCY, STEER_DRAWS } from './pageScripts';
import { memoryOf } from './procfs';
import { bytes, fixed, median, percentile, ratio, table } from './report';

const SETTLE_MS = 2_000;

function options(): Record<string, string> {
  const found: Record<string, string> = { runs: '5' };
  for (const arg of process.argv.slice(2)) {
    const match = arg.match(/^--([\w-]+)=(.*)$/);
    if (!match) throw new Error(`unknown argument ${arg}`);
    found[match[1]!] = match[2]!;
  }
  for (const needed of ['floor', 'game', 'release', 'manifest', 'request-json']) {
    if (!found[needed]) throw new Error(`missing --${needed}=…`);
  }
  return found;
}

interface StartSample {
  paintedMs: number;
  loadedMs: number;
  pssMiB: number;
  rssMiB: number;
  processes: number;
}

async function startSample(launch: () => Promise<Launched>, readySelector: string): Promise<StartSample> {
  const app = await launch();
  try {
    const times = await waitFor(
      'the first screen painted and loaded',
      async () => (await app.page.run<{ painted: number; loaded: number } | null>(PAINT_TIMES, readySelector)) ?? undefined,
      30_000,
    );
    await sleep(SETTLE_MS);
    const memory = memoryOf(processTree(app.pid));
    return {
      paintedMs: times.painted - app.startedAt,
      loadedMs: times.loaded - app.startedAt,
      pssMiB: memory.pssKiB / 1024,
      rssMiB: memory.rssKiB / 1024,
      processes: memory.processes.length,
    };
  } finally {
    await app.stop();
  }
}

/** The entry whose English answer has the most different letters, all of them plain a–z. */
function longRound(): { draw: number; keys: string[] } {
  let best = { index: 0, keys: [] as string[] };
  WORDS.forEach((word, index) => {
    const letters = [...new Set([...toUpper(word.en)].filter((c) => LETTERS.has(c)))];
    if (letters.every((c) => /^[A-Z]$/.test(c)) && letters.length > best.keys.length) {
      best = { index, keys: letters.map((c) => c.toLowerCase()) };
    }
  });
  // every draw lands on that entry of the full list ("Alle", DE→EN)
  return { draw: (best.index + 0.5) / WORDS.length, keys: best.keys };
}

async function keyLatencies(launch: () => Promise<Launched>, rounds: number): Promise<number[]> {
  const app = await launch();
  try {
    const { page } = app;
    await waitFor('the home screen', async () => (await page.run<unknown>(PAINT_TIMES, '.title')) ?? undefined, 30_000);
    const round = longRound();
    await page.run(STEER_DRAWS, round.draw);
    if (!(await page.run<boolean>(PRESS_BUTTON, '▶ Spielen'))) throw new Error('no "▶ Spielen" button');
    await waitFor('the masked answer', async () => (await page.run<string | null>(MASKED_ANSWER)) ?? undefined);
    await sleep(1_000);
    await page.run(RECORD_KEY_LATENCY);
    for (let r = 0; r < rounds; r++) {
      for (const key of round.keys) {
        await page.press(key);
        await sleep(150);
      }
      await page.press('Enter');
      await sleep(400);
    }
    return await page.run<number[]>(KEY_LATENCIES);
  } finally {
    await app.stop();
  }
}

function filesBelow(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? filesBelow(join(dir, entry.name)) : [join(dir, entry.name)],
  );
}

function sizes(releaseProgram: string, manifest: string): string[][] {
  const dist = join(ROOT, 'web-dist');
  const distFiles = filesBelow(dist);
  const bundle = distFiles.find((f) => /\/bundles\/entry-[0-9a-f]{32}\.js$/.test(f));
  const streams = readFileSync(manifest, 'utf8')
    .split('\n')
    .filter((line) => line.trim() !== '')
    .map((line) => line.split(' '));
  const compressed = streams.reduce((sum, fields) => sum + Number(fields[3]), 0);
  const raw = streams.reduce((sum, fields) => sum + Number(fields[1]), 0);
  const scratch = mkdtempSync(join(tmpdir(), 'rw2-bench-strip-'));
  let stripped = NaN;
  try {
    execFileSync('strip', ['-o', join(scratch, 'program'), releaseProgram]);
    stripped = statSync(join(scratch, 'program')).size;
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
  return [
    ['script bundle', bundle ? bytes(statSync(bundle).size) : '–'],
    ['web-dist/', `${bytes(distFiles.reduce((sum, f) => sum + statSync(f).size, 0))}, ${distFiles.length} files`],
    ['embedded table (Brotli streams)', `${bytes(compressed)} for ${bytes(raw)} of files, ${streams.length} entries`],
    ['program file (Release)', bytes(statSync(releaseProgram).size)],
    ['program file (Release, stripped as packaged)', bytes(stripped)],
  ];
}

interface GoogleBenchmark {
  name: string;
  run_type?: 'iteration' | 'aggregate';
  aggregate_name?: string;
  real_time: number;
  time_unit: string;
  bytes_per_second?: number;
  label?: string;
  error_occurred?: boolean;
}

function requestTable(path: string): string {
  const all = (JSON.parse(readFileSync(path, 'utf8')) as { benchmarks: GoogleBenchmark[] }).benchmarks;
  // with repetitions, report each benchmark's median
  const medians = all.filter((b) => b.run_type === 'aggregate' && b.aggregate_name === 'median');
  const results = (medians.length > 0 ? medians : all).map((b) => ({ ...b, name: b.name.replace(/_median$/, '') }));
  const byName = new Map(results.map((b) => [b.name, b]));
  const handler = byName.get('BM_RequestHandler');
  const rows = results.map((b) => [
    b.name.replace(/^BM_/, ''),
    b.error_occurred ? 'failed' : `${b.real_time.toFixed(2)} ${b.time_unit}`,
    b.bytes_per_second ? `${(b.bytes_per_second / 1e6).toFixed(0)} MB/s` : '–',
    handler ? ratio(handler.real_time, b.real_time) : '–',
  ]);
  const label = handler?.label ? `\n\nPicture: ${handler.label}.` : '';
  return table(['benchmark', 'time per request', 'output', 'handler ÷ this'], rows) + label;
}

async function main(): Promise<void> {
  const opts = options();
  const runs = Number(opts.runs);
  const display: Display = await startXvfb(1280, 800);
  const server = await startServer();
  const appUrl = `${server.url}/`;
  const contenders = {
    floor: { launch: () => launchWebKit(display, opts.floor!), ready: 'p' },
    game: { launch: () => launchWebKit(display, opts.game!), ready: '.title' },
    chromium: { launch: () => launchChromium(display, appUrl), ready: '.title' },
  };
  const samples: Record<keyof typeof contenders, StartSample[]> = { floor: [], game: [], chromium: [] };
  let latencies: { game: number[]; chromium: number[] } = { game: [], chromium: [] };
  try {
    // one warm-up round fills the page cache; then the contenders take turns
    for (let run = 0; run <= runs; run++) {
      for (const name of ['floor', 'game', 'chromium'] as const) {
        const sample = await startSample(contenders[name].launch, contenders[name].ready);
        if (run > 0) samples[name].push(sample);
        console.error(`run ${run}${run === 0 ? ' (warm-up)' : ''} ${name}: ${JSON.stringify(sample)}`);
      }
    }
    latencies = {
      game: await keyLatencies(contenders.game.launch, 4),
      chromium: await keyLatencies(contenders.chromium.launch, 4),
    };
  } finally {
    await server.close();
    await display.stop();
  }

  const m = (name: keyof typeof samples, key: keyof StartSample) => median(samples[name].map((s) => s[key]));
  const row = (label: string, key: keyof StartSample, digits: number) => [
    label,
    fixed(m('floor', key), digits),
    fixed(m('game', key), digits),
    fixed(m('chromium', key), digits),
    ratio(m('game', key), m('floor', key)),
    ratio(m('chromium', key), m('game', key)),
  ];
  const startTable = table(
    ['measure (median of ' + runs + ')', 'floor', 'Rabenwort 2', 'Chromium --app', 'Rabenwort ÷ floor', 'Chromium ÷ Rabenwort'],
    [
      row('process start → first paint (ms)', 'paintedMs', 0),
      row('process start → load event, pictures in (ms)', 'loadedMs', 0),
      row('memory, PSS of the process tree (MiB)', 'pssMiB', 1),
      row('memory, RSS of the process tree (MiB)', 'rssMiB', 1),
      row('processes', 'processes', 0),
    ],
  );
  const keyTable = table(
    ['keypress → repaint of the masked answer', 'samples', 'median (ms)', '95th percentile (ms)'],
    (['game', 'chromium'] as const).map((name) => [
      name === 'game' ? 'Rabenwort 2 (WebKitGTK)' : 'Chromium --app',
      String(latencies[name].length),
      fixed(median(latencies[name]), 1),
      fixed(percentile(latencies[name], 0.95), 1),
    ]),
  );
  const report = [
    '### Start-up and memory at the home screen',
    startTable,
    '### Request handler vs. bare Brotli decode (largest picture)',
    requestTable(opts['request-json']!),
    '### Sizes',
    table(['what', 'size'], sizes(opts.release!, opts.manifest!)),
    '### Keypress to repaint on the game screen',
    keyTable,
  ].join('\n\n');
  console.log(report);
  if (opts.out) writeFileSync(opts.out, `${report}\n`);
}

main().catch((error: unknown) => {
  console.error(error);
  process.exit(1);
});
