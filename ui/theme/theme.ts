// The palette and text faces every screen draws with.
export const COLORS = {
  ground: '#0f0a06',
  headerBar: '#1a120c',
  headerRule: 'rgb(216, 216, 216)',
  cardPanel: '#261a12',
  wood: '#8a5a3b',
  gold: '#caa26a',
  light: '#fff6dc',
  headerTitle: '#f1d9a6',
  usedKey: '#3b2a1e',
  noticeHeading: '#ffebc1',
  noticeText: '#f7e6c8',
  legalHeading: '#ffdca8',
  legalText: '#f1e6c9',
  legalStrong: '#ffe2ad',
  legalSmall: '#c7b89b',
  winHeadline: '#c8f7c5',
  loseHeadline: '#ffd6d6',
  resultDimmer: 'rgba(0,0,0,0.5)',
  homeVeil: 'rgba(10,6,4,0.35)',
  glowOuter: 'rgba(255,120,0,0.10)',
  glowInner: 'rgba(255,180,60,0.18)',
  shadow: '#000',
} as const;

export const FONTS = {
  // the system interface face: Windows' by its name, elsewhere Noto Sans or DejaVu Sans; emoji come
  // from the colour emoji face. The Linux web view searches its fonts for each family of the list,
  // per weight, as it first lays out the page: without system-ui, -apple-system and Roboto the
  // home screen is on the screen 20-30 ms sooner, with the same faces.
  system: '"Segoe UI", "Noto Sans", "DejaVu Sans", sans-serif, "Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji"',
  // no file ships under this name, so the web view's default serif face in bold shows
  runeButton: 'NorseBold, serif, "Noto Color Emoji"',
  mono: 'monospace',
  runic: '"Noto Sans Runic", system-ui, sans-serif',
} as const;

export type Style = Record<string, string | number>;
export type StyleRecord = Record<string, Style>;

/** A screen that fills the space under its header and scrolls its content vertically. */
export const SCROLLING_SCREEN = {
  flex: '1 1 auto',
  minHeight: 0,
  height: '100%',
  overflowX: 'hidden',
  overflowY: 'auto',
  backgroundColor: COLORS.ground,
  boxSizing: 'border-box',
} as const;

/** A full screen that centres a short message and its way out, both ways. */
export const CENTERED_MESSAGE_SCREEN = {
  flex: 1,
  display: 'flex',
  flexDirection: 'column',
  alignItems: 'center',
  justifyContent: 'center',
  padding: 20,
  backgroundColor: COLORS.ground,
  textAlign: 'center',
} as const;
