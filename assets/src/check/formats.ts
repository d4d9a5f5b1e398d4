// Readers for the few header fields the asset checks need; PNG pixels come from fast-png.
import { decode } from 'fast-png';

export interface PngImage {
  width: number;
  height: number;
  bitDepth: number;
  colorType: number;
  channels: number;
  pixels: ArrayLike<number>; // rows of width × channels samples
}

// the colour type of the file's header, by the samples per pixel it decodes to
const COLOR_TYPE_BY_CHANNELS: Record<number, number> = { 1: 0, 2: 4, 3: 2, 4: 6 };
const PALETTE = 3;

export function readPng(bytes: Uint8Array): PngImage {
  const png = decode(bytes);
  return {
    width: png.width,
    height: png.height,
    bitDepth: png.depth,
    colorType: png.palette ? PALETTE : (COLOR_TYPE_BY_CHANNELS[png.channels] ?? -1),
    channels: png.channels,
    pixels: png.data,
  };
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
