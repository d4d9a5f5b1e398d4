import { createContext } from 'preact';
import { useContext } from 'preact/hooks';

/** What screens may ask of the navigation stack. */
export interface Navigation {
  /** lay a fresh instance of the route at `path` on top of the stack */
  push(path: string): void;
  /** remove the top entry; does nothing with a single entry */
  back(): void;
}

export const NavigationContext = createContext<Navigation>({
  push: () => undefined,
  back: () => undefined,
});

export function useNavigation(): Navigation {
  return useContext(NavigationContext);
}

/** True while the screen is the top of the stack (the one shown). */
export const ScreenActiveContext = createContext<boolean>(true);

export function useScreenActive(): boolean {
  return useContext(ScreenActiveContext);
}
