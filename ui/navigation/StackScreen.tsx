import { useMemo } from 'preact/hooks';
import { HeaderBar } from './header/HeaderBar';
import { ScreenActiveContext } from './NavigationContext';
import { COLORS } from '../theme/theme';
import { ScreenErrorBoundary } from './ScreenErrorBoundary';
import type { ScreenTable } from './screenTable';
import type { StackEntry } from './stack';

export interface StackScreenProps {
  entry: StackEntry;
  screens: ScreenTable;
  /** the top of the stack, the one screen shown */
  active: boolean;
  /** present when an entry lies below this one */
  onBack?: () => void;
  onHome: () => void;
}

const content = {
  position: 'relative',
  flex: '1 1 auto',
  minHeight: 0,
  display: 'flex',
  flexDirection: 'column',
  overflow: 'hidden',
  backgroundColor: COLORS.ground,
} as const;

/**
 * One entry of the stack: its header bar and its screen below it. Covered entries stay
 * mounted but hidden, so their state, timers and listeners live on.
 */
export function StackScreen({ entry, screens, active, onBack, onHome }: StackScreenProps) {
  const { route } = entry;
  const Screen = route ? screens.byRoute[route.name] : undefined;
  const NotFound = screens.notFound;
  // the same element on every redraw, so covering or uncovering a screen does not redraw it
  const screen = useMemo(
    () => (Screen ? <Screen /> : <NotFound path={entry.path} onHome={onHome} />),
    [Screen, entry.path],
  );
  return (
    <div
      class="stack-entry"
      data-route={route?.name ?? 'not-found'}
      aria-hidden={active ? undefined : 'true'}
      style={{ position: 'absolute', inset: 0, display: active ? 'flex' : 'none', flexDirection: 'column' }}
    >
      {route?.header && <HeaderBar title={route.title} onBack={onBack} />}
      <div class="stack-content" style={content}>
        <ScreenActiveContext.Provider value={active}>
          <ScreenErrorBoundary onHome={onHome}>{screen}</ScreenErrorBoundary>
        </ScreenActiveContext.Provider>
      </div>
    </div>
  );
}
