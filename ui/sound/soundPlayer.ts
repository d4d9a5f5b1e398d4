// The four cue sounds of the game screen. Media elements of the desktop web view refuse the
// program's private scheme, so every file is fetched and played from a blob URL. The media
// elements live as long as the page and every game screen reuses them: the desktop web view
// tears a collected element's media pipeline down on the page's main thread, and that teardown
// can deadlock it for good. For the same reason they are made only once the player first
// switches the sound on: a page that goes (a reload, a new start page) while an element's
// pipeline is still starting freezes the same way, and most games are played without sound.
import type { Cue } from '../../rules/types';

export const CUES: readonly Cue[] = ['correct', 'wrong', 'win', 'lose'];
export const CUE_VOLUME = 0.9;

/** What the player needs of a media element. */
export interface CuePlayer {
  preload: string;
  volume: number;
  currentTime: number;
  play(): Promise<void> | void;
}

export interface SoundBackend {
  /** a URL that a media element can play, for the file at `url` */
  playableUrl(url: string): Promise<string>;
  createPlayer(src: string): CuePlayer;
}

export interface SoundPlayer {
  /** fetch every cue's file ahead of use; the players are made when the sound is first switched on */
  prepare(): void;
  play(cue: Cue): void;
  toggle(): void;
  readonly on: boolean;
}

// One blob per file for the life of the page: every game screen shares them, and a sound
// still playing when its screen closes keeps a valid source.
const blobUrls = new Map<string, Promise<string>>();

function cachedBlobUrl(url: string): Promise<string> {
  let pending = blobUrls.get(url);
  if (!pending) {
    pending = fetch(url)
      .then((response) => {
        if (!response.ok) throw new Error(`${response.status}`);
        return response.blob();
      })
      .then((blob) => URL.createObjectURL(blob));
    // a failed fetch may succeed at the next opening
    pending.catch(() => blobUrls.delete(url));
    blobUrls.set(url, pending);
  }
  return pending;
}

export const browserBackend: SoundBackend = {
  playableUrl: cachedBlobUrl,
  createPlayer: (src) => new Audio(src),
};

// One player per file and backend for the life of the page, shared by every game screen.
const sharedPlayers = new WeakMap<SoundBackend, Map<string, Promise<CuePlayer>>>();

function sharedPlayer(backend: SoundBackend, url: string): Promise<CuePlayer> {
  let players = sharedPlayers.get(backend);
  if (!players) {
    players = new Map();
    sharedPlayers.set(backend, players);
  }
  let pending = players.get(url);
  if (!pending) {
    pending = backend.playableUrl(url).then((src) => {
      const player = backend.createPlayer(src);
      player.preload = 'auto';
      player.volume = CUE_VOLUME;
      return player;
    });
    // a cue that failed may play at the next opening
    pending.catch(() => players.delete(url));
    players.set(url, pending);
  }
  return pending;
}

export function createSoundPlayer(files: Readonly<Record<Cue, string>>, backend: SoundBackend = browserBackend): SoundPlayer {
  const players = new Map<Cue, CuePlayer>();
  let on = false;
  let prepared = false;

  let made = false;

  const make = async (cue: Cue) => {
    try {
      players.set(cue, await sharedPlayer(backend, files[cue]));
    } catch {
      // this cue stays silent
    }
  };
  const makePlayers = () => {
    if (made) return;
    made = true;
    for (const cue of CUES) void make(cue);
  };

  return {
    get on() {
      return on;
    },
    prepare() {
      if (prepared) return;
      prepared = true;
      // a file that fails here is fetched again when its player is made
      for (const cue of CUES) backend.playableUrl(files[cue]).catch(() => undefined);
    },
    play(cue) {
      if (!on) return;
      const player = players.get(cue);
      if (!player) return;
      try {
        player.currentTime = 0;
        const started = player.play();
        if (started && typeof started.catch === 'function') started.catch(() => undefined);
      } catch {
        // a refused playback changes nothing in the game
      }
    },
    toggle() {
      on = !on;
      if (on) makePlayers();
    },
  };
}
