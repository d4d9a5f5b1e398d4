/** One screen of the app: its route name, its address path and how its header looks. */
export interface Route {
  name: string;
  path: string;
  /** false for the home screen, which draws no header bar */
  header: boolean;
  /** header title; routes without one of their own show their route name */
  title: string;
}

/** Every screen of the game; the one place that names their paths. */
export const ROUTES = [
  { name: 'index', path: '/', header: false, title: 'index' },
  { name: 'game', path: '/game', header: true, title: 'Spiel' },
  { name: 'highscore', path: '/highscore', header: true, title: 'Highscores' },
  { name: 'settings', path: '/settings', header: true, title: 'Einstellungen' },
  { name: 'license', path: '/license', header: true, title: 'Lizenz' },
  { name: 'progress', path: '/progress', header: true, title: 'Lernstand' },
  { name: 'players', path: '/players', header: true, title: 'Wer spielt?' },
  // reached only by its address; it gets the shared header with its route name as title
  { name: 'legal/lizense', path: '/legal/lizense', header: true, title: 'legal/lizense' },
] as const satisfies readonly Route[];

/** A route of the table above. */
export type KnownRoute = (typeof ROUTES)[number];
export type RouteName = KnownRoute['name'];

/** The address path of a route. */
export function pathOf(name: RouteName): string {
  return ROUTES.find((route) => route.name === name)!.path;
}

export const HOME_PATH = pathOf('index');

/** "/game/" and "/game" name the same screen; an empty path is the home screen. */
export function normalisePath(path: string): string {
  const bare = path.split(/[?#]/)[0] ?? '';
  const trimmed = bare.length > 1 && bare.endsWith('/') ? bare.slice(0, -1) : bare;
  return trimmed === '' ? HOME_PATH : trimmed;
}

export function routeForPath(path: string): KnownRoute | undefined {
  const wanted = normalisePath(path);
  return ROUTES.find((route) => route.path === wanted);
}
