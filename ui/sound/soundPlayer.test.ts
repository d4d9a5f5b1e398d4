import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Cue } from '../../rules/types';
import { browserBackend, createSoundPlayer, type CuePlayer, type SoundBackend } from './soundPlayer';

const FILES: Record<Cue, string> = { correct: '/c.mp3', wrong: '/w.mp3', win: '/v.mp3', lose: '/l.mp3' };

class FakePlayer implements CuePlayer {
  preload = 'none';
  volume = 1;
  currentTime = 0;
  /** positions at which playback was started */
  starts: number[] = [];
  constructor(
    readonly src: string,
    private readonly refuse: boolean,
  ) {}
  play() {
    this.starts.push(this.currentTime);
    this.currentTime = 0.4; // the sound runs on
    return this.refuse ? Promise.reject(new Error('NotAllowedError')) : Promise.resolve();
  }
}

function fakeBackend(options: { failFetch?: string[]; refusePlay?: boolean; throwOnCreate?: boolean } = {}) {
  const players = new Map<string, FakePlayer>();
  const requested: string[] = [];
  const backend: SoundBackend = {
    playableUrl: async (url) => {
      requested.push(url);
      if (options.failFetch?.includes(url)) throw new Error('404');
      return `blob:${url}`;
    },
    createPlayer: (src) => {
      if (options.throwOnCreate) throw new Error('no audio');
      const player = new FakePlayer(src, options.refusePlay ?? false);
      players.set(src.replace('blob:', ''), player);
      return player;
    },
  };
  return { backend, players, requested };
}

const settle = () => new Promise((done) => setTimeout(done, 0));

describe('sound player', () => {
  it('fetches every file ahead and makes one preloaded player per cue at volume 0.9 when the sound is first switched on', async () => {
    const { backend, players, requested } = fakeBackend();
    const sound = createSoundPlayer(FILES, backend);
    sound.prepare();
    sound.prepare();
    await settle();
    expect(requested).toEqual(['/c.mp3', '/w.mp3', '/v.mp3', '/l.mp3']);
    // no media element (and so no media pipeline) while the sound has never been on
    expect(players.size).toBe(0);
    sound.toggle();
    await settle();
    expect(players.size).toBe(4);
    for (const player of players.values()) {
      expect(player.src).toMatch(/^blob:/);
      expect(player.preload).toBe('auto');
      expect(player.volume).toBe(0.9);
    }
    sound.toggle();
    sound.toggle();
    await settle();
    expect(players.size).toBe(4);
  });

  it('is off at first; switching on plays nothing until the next cue', async () => {
    const { backend, players } = fakeBackend();
    const sound = createSoundPlayer(FILES, backend);
    sound.prepare();
    await settle();
    expect(sound.on).toBe(false);
    sound.play('correct');
    sound.toggle();
    expect(sound.on).toBe(true);
    await settle();
    expect([...players.values()].every((p) => p.starts.length === 0)).toBe(true);
    sound.play('wrong');
    sound.toggle();
    sound.play('wrong');
    expect(players.get('/w.mp3')!.starts).toHaveLength(1);
  });

  it('restarts a cue from the beginning and lets different cues overlap', async () => {
    const { backend, players } = fakeBackend();
    const sound = createSoundPlayer(FILES, backend);
    sound.prepare();
    await settle();
    sound.toggle();
    await settle();
    sound.play('correct');
    sound.play('win');
    sound.play('correct');
    expect(players.get('/c.mp3')!.starts).toEqual([0, 0]);
    expect(players.get('/v.mp3')!.starts).toEqual([0]);
  });

  it('stays silent where a file, a player or playback fails', async () => {
    const failing = fakeBackend({ failFetch: ['/w.mp3'], refusePlay: true });
    const sound = createSoundPlayer(FILES, failing.backend);
    sound.prepare();
    await settle();
    sound.toggle();
    await settle();
    expect(() => {
      sound.play('wrong');
      sound.play('lose');
    }).not.toThrow();
    expect(failing.players.has('/w.mp3')).toBe(false);
    expect(failing.players.get('/l.mp3')!.starts).toHaveLength(1);
    await settle(); // the refused playback is not an unhandled rejection

    const noAudio = createSoundPlayer(FILES, fakeBackend({ throwOnCreate: true }).backend);
    noAudio.prepare();
    await settle();
    noAudio.toggle();
    await settle();
    expect(noAudio.on).toBe(true);
    expect(() => noAudio.play('win')).not.toThrow();
  });
});

describe('players shared by every game screen', () => {
  it('makes one media element per file for the page, so no screen leaves one to be collected', async () => {
    const { backend, players } = fakeBackend();
    const first = createSoundPlayer(FILES, backend);
    first.prepare();
    first.toggle();
    await settle();
    const made = [...players.values()];
    expect(made).toHaveLength(4);
    const second = createSoundPlayer(FILES, backend);
    second.prepare();
    second.toggle();
    await settle();
    second.play('win');
    expect([...players.values()]).toEqual(made);
    expect(players.get('/v.mp3')!.starts).toEqual([0]);
  });

  it('tries a cue that failed again at the next screen', async () => {
    const flaky = fakeBackend({ failFetch: ['/w.mp3'] });
    const first = createSoundPlayer(FILES, flaky.backend);
    first.prepare();
    first.toggle();
    await settle();
    expect(flaky.players.has('/w.mp3')).toBe(false);
    flaky.backend.playableUrl = async (url) => `blob:${url}`;
    const next = createSoundPlayer(FILES, flaky.backend);
    next.prepare();
    next.toggle();
    await settle();
    next.play('wrong');
    expect(flaky.players.get('/w.mp3')!.starts).toHaveLength(1);
  });
});

describe('blob URLs of the sound files', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('fetches each file once per page and tries a failed file again at the next opening', async () => {
    let flakyAttempts = 0;
    vi.stubGlobal(
      'fetch',
      vi.fn(async (url: string) => {
        if (url === '/flaky.mp3' && ++flakyAttempts === 1) return new Response('', { status: 404 });
        return new Response(new Blob([url]));
      }),
    );
    let made = 0;
    vi.spyOn(URL, 'createObjectURL').mockImplementation(() => `blob:sound-${++made}`);

    const first = await browserBackend.playableUrl('/cached.mp3');
    expect(await browserBackend.playableUrl('/cached.mp3')).toBe(first);
    await expect(browserBackend.playableUrl('/flaky.mp3')).rejects.toThrow();
    expect(await browserBackend.playableUrl('/flaky.mp3')).toMatch(/^blob:/);
    expect(vi.mocked(fetch).mock.calls.map(([url]) => url)).toEqual(['/cached.mp3', '/flaky.mp3', '/flaky.mp3']);
  });
});
