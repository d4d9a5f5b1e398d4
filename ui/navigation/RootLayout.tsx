import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { NavigationContext, type Navigation } from './NavigationContext';
import { HistoryMirror } from './historyMirror';
import { HOME_PATH } from './routes';
import type { ScreenTable } from './screenTable';
import { StackScreen } from './StackScreen';
import { followHistory, initialStack, popEntries, pushEntry, resetToHome, topOf, type StackState } from './stack';
import { MessageBox } from '../components/MessageBox';
import { startNotice } from '../messages/storageMessages';
import { COLORS } from '../theme/theme';

const rootView = {
  position: 'relative',
  flex: 1,
  overflow: 'hidden',
  backgroundColor: COLORS.ground,
} as const;

/** The root of the interface: the stack of screens, mirrored into the page history. */
export default function RootLayout({ screens }: { screens: ScreenTable }) {
  // read before the history mirror settles the address
  const [notice, setNotice] = useState(() => startNotice(window.location.search));
  const mirror = useMemo(() => new HistoryMirror(window.history), []);
  const [initial] = useState(() => initialStack(window.location.pathname, mirror.start()));
  const stack = useRef<StackState>(initial);
  const [, setShown] = useState<StackState>(initial);

  const show = (next: StackState) => {
    if (next === stack.current) return;
    stack.current = next;
    setShown(next);
  };

  const navigation = useMemo<Navigation>(
    () => ({
      push(path) {
        const next = pushEntry(stack.current, path);
        show(next);
        mirror.pushed(topOf(next).historyIndex, topOf(next).path);
      },
      back() {
        if (stack.current.entries.length < 2) return;
        const next = popEntries(stack.current);
        show(next);
        mirror.steppedBack(1, topOf(next).historyIndex);
      },
    }),
    [],
  );

  const goHome = (failedKey?: number) => {
    const before = stack.current;
    const next = resetToHome(before, failedKey);
    show(next);
    mirror.steppedBack(before.entries.length - 1, before.entries[0]!.historyIndex);
    if (next.entries[0]!.key !== before.entries[0]!.key) mirror.replaced(next.entries[0]!.historyIndex, HOME_PATH);
  };

  // the web view's own back and forward move the stack along
  useEffect(() => {
    const onPopState = (event: PopStateEvent) => {
      const index = mirror.popped(event.state);
      if (index !== undefined) show(followHistory(stack.current, index, window.location.pathname));
    };
    window.addEventListener('popstate', onPopState);
    return () => window.removeEventListener('popstate', onPopState);
  }, []);

  const entries = stack.current.entries;
  return (
    <NavigationContext.Provider value={navigation}>
      <div class="root-view" style={rootView}>
        {entries.map((entry, i) => (
          <StackScreen
            key={entry.key}
            entry={entry}
            screens={screens}
            active={i === entries.length - 1}
            onBack={i > 0 ? navigation.back : undefined}
            onHome={() => goHome(entry.key)}
          />
        ))}
        {notice && <MessageBox {...notice} onClose={() => setNotice(null)} />}
      </div>
    </NavigationContext.Provider>
  );
}
