import { describe, expect, it } from 'vitest';
import { followHistory, initialStack, popEntries, pushEntry, resetToHome, topOf, type StackState } from './stack';

const routes = (s: StackState) => s.entries.map((e) => e.route?.name ?? `unknown ${e.path}`);
const indexes = (s: StackState) => s.entries.map((e) => e.historyIndex);

describe('starting the stack', () => {
  it.each([
    ['/', 'index'],
    ['', 'index'],
    ['/game', 'game'],
    ['/game/', 'game'],
    ['/legal/lizense', 'legal/lizense'],
    ['/Game', 'unknown /Game'],
    ['/nirgendwo', 'unknown /nirgendwo'],
  ])('%j opens %s alone', (path, route) => {
    expect(routes(initialStack(path))).toEqual([route]);
  });

  it('gives the header title of the route table, and the route name where the table has none', () => {
    const title = (path: string) => topOf(initialStack(path)).route?.title;
    expect([title('/game'), title('/highscore'), title('/settings'), title('/license'), title('/legal/lizense')]).toEqual([
      'Spiel',
      'Highscores',
      'Einstellungen',
      'Lizenz',
      'legal/lizense',
    ]);
    expect(topOf(initialStack('/')).route?.header).toBe(false);
  });
});

describe('push and pop', () => {
  it('makes a distinct entry on every push, also for a route already on the stack', () => {
    const s = pushEntry(pushEntry(pushEntry(initialStack('/'), '/game'), '/highscore'), '/game');
    expect(routes(s)).toEqual(['index', 'game', 'highscore', 'game']);
    expect(new Set(s.entries.map((e) => e.key)).size).toBe(4);
    expect(indexes(s)).toEqual([0, 1, 2, 3]);
  });

  it('never reuses a key after a pop, so a reopened screen is a fresh instance', () => {
    const first = pushEntry(initialStack('/'), '/game');
    const again = pushEntry(popEntries(first), '/game');
    expect(topOf(again).key).not.toBe(topOf(first).key);
  });

  it('keeps the bottom entry: popping a single entry changes nothing', () => {
    const alone = initialStack('/legal/lizense');
    expect(popEntries(alone)).toBe(alone);
    expect(routes(popEntries(pushEntry(initialStack('/'), '/game'), 5))).toEqual(['index']);
  });

  it('keeps the lower entries untouched on push and pop', () => {
    const s = pushEntry(initialStack('/'), '/game');
    const covered = pushEntry(s, '/highscore');
    expect(covered.entries.slice(0, 2)).toEqual(s.entries);
    expect(popEntries(covered).entries).toEqual(s.entries);
  });
});

describe('following the page history', () => {
  const threeDeep = pushEntry(pushEntry(initialStack('/'), '/game'), '/highscore');

  it('drops the newer screens on a step back, keeping the instances below', () => {
    const s = followHistory(threeDeep, 1, '/game');
    expect(routes(s)).toEqual(['index', 'game']);
    expect(s.entries).toEqual(threeDeep.entries.slice(0, 2));
    expect(routes(followHistory(threeDeep, 0, '/'))).toEqual(['index']);
  });

  it('is a no-op when the stack already shows that history entry', () => {
    expect(followHistory(threeDeep, 2, '/highscore')).toBe(threeDeep);
  });

  it('opens a fresh screen for a step forward', () => {
    const back = followHistory(threeDeep, 1, '/game');
    const forward = followHistory(back, 2, '/highscore');
    expect(routes(forward)).toEqual(['index', 'game', 'highscore']);
    expect(topOf(forward).key).not.toBe(topOf(threeDeep).key);
  });

  it('rebuilds from the history entry when a step back goes below the bottom (after a reload)', () => {
    const reloaded = initialStack('/game', 1);
    const s = followHistory(reloaded, 0, '/');
    expect(routes(s)).toEqual(['index']);
    expect(indexes(s)).toEqual([0]);
  });

  it('replaces an entry whose history position now shows another path', () => {
    const s = followHistory(threeDeep, 2, '/settings');
    expect(routes(s)).toEqual(['index', 'game', 'settings']);
  });
});

describe('returning home', () => {
  it('pops down to the home screen at the bottom and keeps its instance', () => {
    const s = pushEntry(pushEntry(initialStack('/'), '/game'), '/highscore');
    const home = resetToHome(s, topOf(s).key);
    expect(home.entries).toEqual([s.entries[0]]);
  });

  it.each([
    ['a start on another screen', initialStack('/nirgendwo')],
    ['a failed home screen', initialStack('/')],
  ])('makes a fresh home screen after %s', (_, s) => {
    const home = resetToHome(s, s.entries[0]!.key);
    expect(routes(home)).toEqual(['index']);
    expect(home.entries[0]!.key).not.toBe(s.entries[0]!.key);
    expect(indexes(home)).toEqual([0]);
  });
});
