// The committed artwork, icons and sounds have the sizes, kinds and shapes the game relies on.
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { alphaAt, maxAlpha, readIco, readJpeg, readMp3, readPng } from './formats';

const root = new URL('../../../', import.meta.url);
const load = (path: string) => new Uint8Array(readFileSync(new URL(path, root)));

const RGB = 2;
const GREY_ALPHA = 4;
const RGBA = 6;

describe('pictures', () => {
  it.each([
    // twice the size each is drawn at in the 900 × 600 window
    ['assets/logo.png', 300, 300, RGBA],
    ['assets/bg_game.png', 1280, 655, RGB],
    ['assets/compass-logo.png', 600, 600, RGBA],
    ['assets/ui/beam.png', 480, 480, RGBA],
    ['assets/license.png', 1024, 1536, RGB],
    ['assets/ui/back-icon.png', 96, 96, GREY_ALPHA],
  ])('%s is a %i × %i PNG of colour type %i', (path, width, height, colorType) => {
    const png = readPng(load(path));
    expect([png.width, png.height, png.colorType, png.bitDepth]).toEqual([width, height, colorType, 8]);
  });

  it('the home background is a colour JPEG of 1920 × 1080, and of 1080 × 608 for small windows', () => {
    expect(readJpeg(load('assets/bg_viking.jpg'))).toEqual({ width: 1920, height: 1080, components: 3 });
    expect(readJpeg(load('assets/bg_viking_small.jpg'))).toEqual({ width: 1080, height: 608, components: 3 });
  });

  it('the logo is drawn on a transparent ground', () => {
    const logo = readPng(load('assets/logo.png'));
    for (const [x, y] of [[1, 1], [298, 1], [1, 298], [298, 298]]) expect(alphaAt(logo, x, y)).toBe(0);
    expect(alphaAt(logo, 150, 150)).toBe(255);
  });

  it('the medallion is an opaque disc with nothing outside it', () => {
    const medal = readPng(load('assets/compass-logo.png'));
    // positions as on a 1024-pixel medallion
    const k = medal.width / 1024;
    const at = (angle: number, r: number): [number, number] => [
      k * (512 + r * Math.cos(angle)),
      k * (512 + r * Math.sin(angle)),
    ];
    for (let i = 0; i < 8; i++) {
      const angle = (i * Math.PI) / 4 + Math.PI / 8;
      expect(alphaAt(medal, ...at(angle, 300))).toBe(255);
      expect(alphaAt(medal, ...at(angle, 490))).toBe(255);
    }
    for (const [x, y] of [[2, 2], [1021, 2], [2, 1021], [1021, 1021], [150, 150], [874, 874]]) {
      expect(alphaAt(medal, k * x, k * y)).toBe(0);
    }
  });

  it('the back icon is a left-pointing arrow with a shaft', () => {
    const icon = readPng(load('assets/ui/back-icon.png'));
    const opaque = (x: number, y: number) => alphaAt(icon, x, y) > 128;
    // the tip is the leftmost point and sits on the middle row
    const tipX = [...Array(96).keys()].find((x) => [...Array(96).keys()].some((y) => opaque(x, y)))!;
    const tipRows = [...Array(96).keys()].filter((y) => opaque(tipX, y));
    expect(Math.abs(tipRows[0] - 47.5)).toBeLessThan(4);
    // the shaft runs from the tip to the right along the middle row
    for (let x = tipX; x < 76; x++) expect(opaque(x, 48)).toBe(true);
    // the head spreads wide behind the tip; further right only the narrow shaft remains
    const span = (x: number) => {
      const rows = [...Array(96).keys()].filter((y) => opaque(x, y));
      return rows[rows.length - 1] - rows[0] + 1;
    };
    expect(span(tipX + 22)).toBeGreaterThan(40);
    expect(span(70)).toBeLessThan(14);
  });
});

describe('the gallows frame lines up with the figure drawn over it', () => {
  // The frame picture is fitted into a 240-unit square whose left edge lies 120 units left of
  // the figure's centre line and whose top lies 14 units above the figure's box (size 220).
  const beam = readPng(load('assets/ui/beam.png'));
  const scale = beam.width / 240;
  const px = (u: number) => (u + 120) * scale;
  const py = (v: number) => (v + 14) * scale;
  const maxIn = (u0: number, v0: number, u1: number, v1: number) => maxAlpha(beam, px(u0), py(v0), px(u1), py(v1));

  it('the beam is solid right above the rope, which hangs at x +18 from y 48', () => {
    expect(maxIn(18, 40, 21, 46)).toBe(255);
    expect(alphaAt(beam, px(19.5), py(44))).toBe(255);
  });

  it.each([
    ['head, horns and beard', 2, 64, 48, 104],
    ['body, arms, shield and axe', -10, 104, 72, 170],
    ['legs and boots', 14, 154, 42, 186],
    ['rune row under the box', -60, 218, 60, 226],
  ])('nothing of the frame stands where the %s are drawn', (_name, u0, v0, u1, v1) => {
    expect(maxIn(u0, v0, u1, v1)).toBeLessThanOrEqual(8);
  });

  it('post, brace and floor plank are there', () => {
    expect(alphaAt(beam, px(-52), py(120))).toBe(255); // post, left of the figure
    expect(alphaAt(beam, px(0), py(200))).toBe(255); // floor plank behind the base bar
    expect(alphaAt(beam, px(-22), py(70))).toBe(255); // brace between post and beam
  });
});

describe('icons', () => {
  it.each([16, 32, 64, 128, 256, 512])('icon_%i.png is a square RGBA image of that size', (size) => {
    const png = readPng(load(`host/icons/icon_${size}.png`));
    expect([png.width, png.height, png.colorType]).toEqual([size, size, RGBA]);
  });

  it.each([
    ['host/icons/icon.ico', [16, 32, 64, 128, 256]],
    ['assets/favicon.ico', [16, 32, 48]],
  ])('%s holds the sizes %j at 32 bits per pixel', (path, sizes) => {
    const entries = readIco(load(path));
    expect(entries.map((e) => e.size)).toEqual(sizes);
    for (const e of entries) expect([e.bitCount, e.dataBitCount]).toEqual([32, 32]);
  });
});

describe('sound effects', () => {
  it.each([
    ['correct', 2, 160, 24000, 'joint stereo', 0.9],
    ['wrong', 1, 256, 44100, 'joint stereo', 3.3],
    ['win', 1, 256, 44100, 'mono', 1.5],
    ['lose', 1, 256, 44100, 'joint stereo', 1.8],
  ] as const)('%s.mp3: MPEG-%i layer III, %i kbit/s, %i Hz, %s, about %f s', (name, version, kbps, rate, mode, seconds) => {
    const mp3 = readMp3(load(`assets/sfx/${name}.mp3`));
    expect(mp3).toMatchObject({ mpegVersion: version, layer: 3, kbps, sampleRate: rate, channelMode: mode });
    expect(Math.abs(mp3.seconds - seconds)).toBeLessThan(0.15);
  });
});
