// The benchmark run behind `make bench` (scripts/bench.sh builds what it needs, bundles this
// file and runs it with node). Prints Markdown tables; measures, never judges.
//
//   node build/bench/measure.cjs --floor=… --automation=… --release=… --xwin=… --manifest=…
//        --request-json=… [--runs=5] [--out=…] [--shots=<folder>] [--soak-minutes=<n>]
//        [--parts=start,rest,keys,loaded]   (all four unless named: a shorter run while working on one;
//                                            loaded: the letter keys again with one core kept busy)
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer } from '../../tests/browser/harness';
import { ROOT } from '../../tests/support/paths';
import { contenders } from './contenders';
import { bytes, fixed, median, percentile, ratio, slope, table } from './report';
import { keepOneCoreBusy } from './load';
import { keyToRepaint, restAtStart, restOnScreens, soak, startSample, type KeySamples, type RestSample, type StartSample } from './screen';

function options(): Record<string, string> {
  const found: Record<string, string> = { runs: '5', parts: 'start,rest,keys,loaded' };
  for (const arg of process.argv.slice(2)) {
    const match = arg.match(/^--([\w-]+)=(.*)$/);
    if (!match) throw new Error(`unknown argument ${arg}`);
    found[match[1]!] = match[2]!;
  }
  for (const needed of ['floor', 'automation', 'release', 'xwin', 'manifest', 'request-json']) {
    if (!found[needed]) throw new Error(`missing --${needed}=…`);
  }
  return found;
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

// about a third of the letters uncover one in the answer: enough of them for a 95th percentile
const KEY_SAMPLES = 200;
const FRAME_MS = 1000 / 60;

async function soakOnly(opts: Record<string, string>, minutes: number): Promise<void> {
  const game = contenders({ floor: opts.floor!, release: opts.release!, appUrl: '' }).game;
  const points = await soak(opts.xwin!, opts.automation!, game, minutes, (p) => console.error(`soak ${JSON.stringify(p)}`));
  // from the first full minute on: the first minute still holds the screen being built
  const settled = points.filter((p) => p.minute >= 1);
  const perMinute = (key: 'webAnonymousMiB' | 'treePssMiB') => slope(settled.map((p) => [p.minute, p[key]]));
  const report = [
    `### The game screen left alone for ${minutes} minutes (Release build)`,
    table(
      ['minute', 'web process, anonymous memory (MiB)', 'whole tree, PSS (MiB)'],
      points.map((p) => [String(p.minute), fixed(p.webAnonymousMiB, 1), fixed(p.treePssMiB, 1)]),
    ),
    `Growth from minute 1 on (least-squares slope): web process anonymous memory ` +
      `${fixed(perMinute('webAnonymousMiB') * 1024, 0)} KiB a minute, tree PSS ${fixed(perMinute('treePssMiB') * 1024, 0)} KiB a minute.`,
  ].join('\n\n');
  console.log(report);
  if (opts.out) writeFileSync(opts.out, `${report}\n`);
}

async function main(): Promise<void> {
  const opts = options();
  if (opts['soak-minutes']) return soakOnly(opts, Number(opts['soak-minutes']));
  const runs = Number(opts.runs);
  const shots = opts.shots ?? mkdtempSync(join(tmpdir(), 'rw2-bench-shots-'));
  mkdirSync(shots, { recursive: true });
  const server = await startServer();
  const all = contenders({ floor: opts.floor!, release: opts.release!, appUrl: `${server.url}/` });
  const names = ['floor', 'game', 'chromium', 'khangman'] as const;
  const samples: Record<(typeof names)[number], StartSample[]> = { floor: [], game: [], chromium: [], khangman: [] };
  const rest: Record<(typeof names)[number], RestSample[]> = { floor: [], game: [], chromium: [], khangman: [] };
  let keys: KeySamples = { round: [], answerRow: [], uncovering: [] };
  let loadedKeys: KeySamples = { round: [], answerRow: [], uncovering: [] };
  const parts = new Set(opts.parts!.split(','));
  try {
    // one warm-up round fills the page cache; then the contenders take turns
    for (let run = 0; parts.has('start') && run <= runs; run++) {
      for (const name of names) {
        const sample = await startSample(opts.xwin!, all[name], join(shots, `start-${name}.ppm`));
        if (run > 0) samples[name].push(sample);
        console.error(`run ${run}${run === 0 ? ' (warm-up)' : ''} ${name}: ${JSON.stringify(sample)}`);
      }
    }
    for (const name of ['floor', 'chromium', 'khangman'] as const) {
      if (!parts.has('rest')) break;
      rest[name] = [await restAtStart(opts.xwin!, all[name])];
      console.error(`rest ${name}: ${JSON.stringify(rest[name])}`);
    }
    if (parts.has('rest')) rest.game = await restOnScreens(opts.xwin!, opts.automation!, all.game);
    console.error(`rest game: ${JSON.stringify(rest.game)}`);
    if (parts.has('keys')) keys = await keyToRepaint(opts.xwin!, opts.automation!, all.game, KEY_SAMPLES);
    console.error(`keys: ${JSON.stringify(keys)}`);
    if (parts.has('loaded')) {
      const load = keepOneCoreBusy();
      try {
        loadedKeys = await keyToRepaint(opts.xwin!, opts.automation!, all.game, KEY_SAMPLES);
      } finally {
        await load.stop();
      }
    }
    console.error(`keys under load: ${JSON.stringify(loadedKeys)}`);
  } finally {
    await server.close();
  }

  const m = (name: (typeof names)[number], key: keyof StartSample) => median(samples[name].map((s) => s[key]));
  const worstRest = Math.max(...rest.game.map((r) => r.programPercent));
  const headline = table(
    ['goal', 'Rabenwort 2', 'bare web view', 'Rabenwort ÷ bare web view', 'target'],
    [
      ['start → final home look on screen (ms, median)', fixed(m('game', 'finalMs')), fixed(m('floor', 'finalMs')), ratio(m('game', 'finalMs'), m('floor', 'finalMs')), '≤ 0.80×'],
      ['memory, PSS of the process tree, final look + 10 s (MiB, median)', fixed(m('game', 'pssMiB'), 1), fixed(m('floor', 'pssMiB'), 1), ratio(m('game', 'pssMiB'), m('floor', 'pssMiB')), '≤ 0.80×'],
      ['CPU at rest, busiest screen (% of one core)', fixed(worstRest, 1), fixed(rest.floor[0]?.programPercent ?? NaN, 1), '–', '≤ 2 %'],
      ['letter key → the round on screen, 95th percentile (ms)', fixed(percentile(keys.round, 0.95), 1), '–', '–', `≤ ${fixed(FRAME_MS, 1)} (one frame)`],
      ['letter key → its letter in the masked answer on screen, 95th percentile (ms)', fixed(percentile(keys.uncovering, 0.95), 1), '–', '–', `≤ ${fixed(FRAME_MS, 1)} (one frame)`],
      ['the same with one core kept busy by another program (ms)', fixed(percentile(loadedKeys.uncovering, 0.95), 1), '–', '–', '–'],
    ],
  );
  const row = (label: string, key: keyof StartSample, digits: number) => [
    label,
    ...names.map((name) => fixed(m(name, key), digits)),
    ratio(m('game', key), m('floor', key)),
  ];
  const startTable = table(
    ['measure (median of ' + runs + ')', ...names.map((n) => all[n].label), 'Rabenwort ÷ bare web view'],
    [
      row('process start → first frame with content (ms)', 'contentMs', 0),
      row('process start → final look (ms)', 'finalMs', 0),
      row('memory, PSS of the process tree, final look + 10 s (MiB)', 'pssMiB', 1),
      row('CPU time of the process tree up to then (s)', 'cpuS', 2),
    ],
  );
  const restRow = (label: string, r: RestSample | undefined) => [
    label,
    fixed(r?.programPercent ?? NaN, 1),
    fixed(r?.xserverPercent ?? NaN, 1),
    fixed(r?.repaintsPerS ?? NaN, 1),
    fixed(r?.msPerRepaint ?? NaN, 1),
  ];
  const restRows = [
    ...rest.game.map((r) => restRow(`Rabenwort 2: ${r.screen}`, r)),
    ...(['floor', 'chromium', 'khangman'] as const).map((name) => restRow(`${all[name].label}: first screen`, rest[name][0])),
  ];
  const keyRow = (label: string, ms: number[]) => [label, String(ms.length), fixed(median(ms), 1), fixed(percentile(ms, 0.95), 1), fixed(Math.max(...ms), 1)];
  const keyTable = table(
    ['letter key → first change on screen (Rabenwort 2, Release)', 'samples', 'median (ms)', '95th percentile (ms)', 'slowest (ms)'],
    [
      keyRow('the round: answer, figure, runes or score line', keys.round),
      keyRow('a letter uncovered in the masked answer', keys.uncovering),
      keyRow("the masked answer's row, a lost round's dimming included", keys.answerRow),
      keyRow('one core kept busy by another program: the round', loadedKeys.round),
      keyRow('one core kept busy by another program: a letter uncovered', loadedKeys.uncovering),
    ],
  );
  const report = [
    '### Headline',
    headline,
    '### Start-up on the screen and memory',
    startTable,
    '### CPU at rest (10 s, 4 s after the screen opened)',
    table(
      ['screen', 'program and its processes (% of one core)', 'X server (% of one core)', 'repaints a second', 'CPU per repaint, program + X server (ms)'],
      restRows,
    ),
    '### Letter key to repaint on the game screen',
    keyTable,
    '### Request handler vs. bare Brotli decode (largest picture)',
    requestTable(opts['request-json']!),
    '### Sizes',
    table(['what', 'size'], sizes(opts.release!, opts.manifest!)),
  ].join('\n\n');
  console.log(report);
  console.error(`final looks saved in ${shots}`);
  if (opts.out) writeFileSync(opts.out, `${report}\n`);
}

main().catch((error: unknown) => {
  console.error(error);
  process.exit(1);
});
