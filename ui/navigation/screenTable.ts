import type { ComponentType } from 'preact';
import type { RouteName } from './routes';

/**
 * The screens the stack shows, handed in by the app so that navigation never imports a screen
 * (screens import navigation).
 */
export interface ScreenTable {
  /** the screen component of each route, by route name */
  byRoute: Readonly<Record<RouteName, ComponentType>>;
  /** shown for an address that names no route */
  notFound: ComponentType<{ path: string; onHome: () => void }>;
}
