// Readers for the few header fields the asset checks need, plus a small PNG decoder.
import { inflateSync } from 'node:zlib';

export interface PngImage {
  width: number;
  height: number;
  bitDepth: number;
  colorType: number;
  interlaced: boolean;
  channels: number;
  pixels: Uint8Array; // rows of width × channels bytes, unfiltered
}

const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const CHANNELS: Record<number, number> = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

function paeth(a: number, b: number, c: number): number {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

export function readPng(bytes: Uint8Array): PngImage {
  PNG_SIGNATURE.forEach((b, i) => {
    if (bytes[i] !== b) throw new Error('not a PNG file');
  });
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let pos = 8;
  let header: Omit<PngImage, 'pixels'> | undefined;
  const data: Uint8Array[] = [];
  while (pos < bytes.length) {
    const length = view.getUint32(pos);
    const type = String.fromCharCode(...bytes.subarray(pos + 4, pos + 8));
    const body = bytes.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      const colorType = body[9];
      header = {
        width: view.getUint32(pos + 8),
        height: view.getUint32(pos + 12),
        bitDepth: body[8],
        colorType,
        interlaced: body[12] === 1,
        channels: CHANNELS[colorType] ?? 0,
      };
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    pos += 12 + length;
  }
  if (!header) throw new Error('PNG without header');
  if (header.bitDepth !== 8 || header.interlaced || header.colorType === 3) {
    throw new Error('only 8-bit, non-interlaced, non-palette PNGs are decoded');
  }
  const raw = inflateSync(Buffer.concat(data));
  const bpp = header.channels;
  const stride = header.width * bpp;
  const pixels = new Uint8Array(stride * header.height);
  for (let y = 0; y < header.height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : new Uint8Array(stride);
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? row[x - bpp] : 0;
      const b = up[x];
      const c = x >= bpp ? up[x - bpp] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      if (predictor === undefined) throw new Error(`bad PNG filter ${filter}`);
      row[x] = (src[x] + predictor) & 0xff;
    }
  }
  return { ...header, pixels };
}

/** Alpha (0–255) at a pixel of a decoded PNG with an alpha channel. */
export function alphaAt(img: PngImage, x: number, y: number): number {
  const i = (Math.floor(y) * img.width + Math.floor(x)) * img.channels;
  return img.pixels[i + img.channels - 1];
}

/** Highest alpha inside the rectangle [x0, x1) × [y0, y1), clamped to the image. */
export function maxAlpha(img: PngImage, x0: number, y0: number, x1: number, y1: number): number {
  let max = 0;
  for (let y = Math.max(0, Math.floor(y0)); y < Math.min(img.height, Math.ceil(y1)); y++) {
    for (let x = Math.max(0, Math.floor(x0)); x < Math.min(img.width, Math.ceil(x1)); x++) {
      max = Math.max(max, alphaAt(img, x, y));
    }
  }
  return max;
}

export interface JpegInfo {
  width: number;
  height: number;
  components: number;
}

export function readJpeg(bytes: Uint8Array): JpegInfo {
  if (bytes[0] !== 0xff || bytes[1] !== 0xd8) throw new Error('not a JPEG file');
  let pos = 2;
  while (pos + 4 <= bytes.length) {
    if (bytes[pos] !== 0xff) throw new Error('broken JPEG marker chain');
    const marker = bytes[pos + 1];
    const length = (bytes[pos + 2] << 8) | bytes[pos + 3];
    const isFrame = marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker);
    if (isFrame) {
      return {
        height: (bytes[pos + 5] << 8) | bytes[pos + 6],
        width: (bytes[pos + 7] << 8) | bytes[pos + 8],
        components: bytes[pos + 9],
      };
    }
    pos += 2 + length;
  }
  throw new Error('JPEG without frame header');
}

export interface IcoEntry {
  size: number;
  bitCount: number;
  format: 'png' | 'bmp';
  dataBitCount: number; // bit depth stored in the image data itself
}

export function readIco(bytes: Uint8Array): IcoEntry[] {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (view.getUint16(0, true) !== 0 || view.getUint16(2, true) !== 1) throw new Error('not an icon file');
  const count = view.getUint16(4, true);
  const entries: IcoEntry[] = [];
  for (let i = 0; i < count; i++) {
    const e = 6 + i * 16;
    const offset = view.getUint32(e + 12, true);
    const isPng = bytes[offset] === 0x89 && bytes[offset + 1] === 0x50;
    entries.push({
      size: bytes[e] === 0 ? 256 : bytes[e],
      bitCount: view.getUint16(e + 6, true),
      format: isPng ? 'png' : 'bmp',
      dataBitCount: isPng
        ? readPng(bytes.subarray(offset)).channels * 8
        : view.getUint16(offset + 14, true),
    });
  }
  return entries;
}

export interface Mp3Info {
  mpegVersion: 1 | 2;
  layer: number;
  kbps: number;
  sampleRate: number;
  channelMode: 'stereo' | 'joint stereo' | 'dual channel' | 'mono';
  seconds: number; // from the size, for constant bit rate
}

const MPEG1_L3_KBPS = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320];
const MPEG2_L3_KBPS = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160];
const MODES = ['stereo', 'joint stereo', 'dual channel', 'mono'] as const;

export function readMp3(bytes: Uint8Array): Mp3Info {
  if (bytes[0] === 0x49 && bytes[1] === 0x44 && bytes[2] === 0x33) throw new Error('starts with an ID3 tag');
  const [b0, b1, b2, b3] = bytes;
  if (b0 !== 0xff || (b1 & 0xe0) !== 0xe0) throw new Error('no MPEG audio frame at the start');
  const versionBits = (b1 >> 3) & 3;
  if (versionBits !== 3 && versionBits !== 2) throw new Error('unsupported MPEG version');
  const mpegVersion = versionBits === 3 ? 1 : 2;
  const layer = 4 - ((b1 >> 1) & 3);
  const kbps = (mpegVersion === 1 ? MPEG1_L3_KBPS : MPEG2_L3_KBPS)[b2 >> 4];
  const sampleRate = [44100, 48000, 32000][(b2 >> 2) & 3] / (mpegVersion === 1 ? 1 : 2);
  return {
    mpegVersion,
    layer,
    kbps,
    sampleRate,
    channelMode: MODES[b3 >> 6],
    seconds: (bytes.length * 8) / (kbps * 1000),
  };
}
