import { useId, useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { JSX } from 'preact';
import { REVIEW_CATEGORY } from '../../../rules';
import { Touchable } from '../../components/Touchable';
import { giveFocusBack } from '../../components/focusGivenBack';
import { COLORS, type StyleRecord } from '../../theme/theme';
import { Choice } from './Choice';
import { SelectorRow } from './SelectorRow';
import { useWindowSize } from './useWindowSize';

/** The plain row of categories may take this many lines; more, and it becomes one button. */
export const MOST_CATEGORY_LINES = 3;
/** The panel's choices stand in columns at least this wide. */
const PANEL_COLUMN = 250;
/** Between the window's edges and the panel. */
const PANEL_MARGIN = 8;

const REVIEW_LABEL = '📚 Wiederholen';
const labelOf = (category: string) => (category === REVIEW_CATEGORY ? REVIEW_LABEL : category);

const styles = {
  opener: {
    marginLeft: 12,
    padding: '2px 10px',
    borderStyle: 'solid',
    borderWidth: 1,
    borderColor: COLORS.gold,
    borderRadius: 8,
    color: COLORS.gold,
    fontWeight: 900,
    whiteSpace: 'nowrap',
  },
  // catches a press beside the panel, which only closes it
  backdrop: { position: 'fixed', inset: 0, zIndex: 9, backgroundColor: 'rgba(0, 0, 0, 0.35)' },
  panel: {
    position: 'fixed',
    zIndex: 10,
    boxSizing: 'border-box',
    overflowY: 'auto',
    padding: 12,
    display: 'grid',
    gridTemplateColumns: `repeat(auto-fill, minmax(${PANEL_COLUMN}px, 1fr))`,
    gap: '6px 12px',
    alignItems: 'center',
    backgroundColor: COLORS.cardPanel,
    borderStyle: 'solid',
    borderWidth: 3,
    borderColor: COLORS.wood,
    borderRadius: 12,
    boxShadow: 'rgba(0, 0, 0, 0.6) 0px 6px 16px',
  },
} satisfies StyleRecord;

/** How many lines the elements of a wrapping row stand on. */
function linesOf(group: HTMLElement): number {
  let lines = 0;
  let lineTop = -Infinity;
  for (const child of group.children) {
    const box = child.getBoundingClientRect();
    if (box.height === 0) continue;
    if (box.top >= lineTop + box.height / 2) {
      lines += 1;
      lineTop = box.top;
    }
  }
  return lines;
}

export interface CategoryRowProps {
  /** every category offered, in order */
  categories: readonly string[];
  current: string;
  onChoose: (category: string) => void;
}

/**
 * The categories: a row of choices while it takes at most a few lines; with many or long own
 * lists one button naming the current category, which opens a panel with every choice. The row
 * is measured before it is ever shown, for these categories at this window size.
 */
export function CategoryRow({ categories, current, onChoose }: CategoryRowProps) {
  const { width, height } = useWindowSize();
  const windowSize = `${width}x${height}`;
  const key = `${categories.join('\n')}\n${windowSize}`;
  const [compactFor, setCompactFor] = useState<string | null>(null);
  const compact = compactFor === key;
  const group = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    if (!compact && group.current && linesOf(group.current) > MOST_CATEGORY_LINES) setCompactFor(key);
  }, [key, compact]);

  return (
    <SelectorRow label="Kategorie" groupRef={group}>
      {compact ? (
        <CategoryPicker key={windowSize} categories={categories} current={current} onChoose={onChoose} />
      ) : (
        categoryChoices(categories, current, onChoose)
      )}
    </SelectorRow>
  );
}

const categoryChoices = (categories: readonly string[], current: string, onChoose: (category: string) => void) =>
  categories.map((category) => (
    <Choice key={category} value={category} label={category === REVIEW_CATEGORY ? REVIEW_LABEL : undefined} current={current} onChoose={onChoose} />
  ));

/**
 * The current category as a button that opens every choice in a panel over the screen. A choice,
 * Escape or a press beside the panel closes it, and the focus goes back to the button; Tab past
 * the panel's last choice closes it too.
 */
function CategoryPicker({ categories, current, onChoose }: CategoryRowProps) {
  const [place, setPlace] = useState<JSX.CSSProperties | null>(null);
  const picker = useRef<HTMLDivElement>(null);
  const panelId = useId();
  const opener = () => picker.current?.querySelector<HTMLElement>('.categoryOpener') ?? null;
  const close = (focus: 'opener' | 'givenBack' | 'none') => {
    setPlace(null);
    if (focus === 'opener') opener()?.focus({ preventScroll: true });
    else if (focus === 'givenBack') giveFocusBack(opener());
  };
  const open = () => {
    const button = opener();
    const screen = button?.closest('.screen');
    if (!button || !screen) return;
    const below = button.getBoundingClientRect().bottom + 6;
    const { left, right } = screen.getBoundingClientRect();
    setPlace({
      top: below,
      left: left + PANEL_MARGIN,
      right: window.innerWidth - right + PANEL_MARGIN,
      maxHeight: window.innerHeight - below - PANEL_MARGIN,
    });
  };

  const isOpen = place !== null;
  // the focus goes into the panel, onto the current choice
  useLayoutEffect(() => {
    if (!isOpen) return;
    const panel = picker.current?.querySelector('.categoryPanel');
    (panel?.querySelector<HTMLElement>('.choiceActive') ?? panel?.querySelector<HTMLElement>('.choice'))?.focus({ preventScroll: true });
  }, [isOpen]);
  // listening from the same frame on, so that an Escape pressed at once is not lost
  useLayoutEffect(() => {
    if (!isOpen) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      close('opener');
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [isOpen]);

  // after a choice the button has done its job: a second Enter must not open the panel again
  const choose = (category: string) => {
    close('givenBack');
    onChoose(category);
  };
  const onFocusOut = (event: FocusEvent) => {
    const next = event.relatedTarget;
    // the window losing the focus leaves the panel open
    if (next instanceof Node && !picker.current?.contains(next)) close('none');
  };
  return (
    <div class="categoryPicker" ref={picker} onFocusOut={onFocusOut}>
      <Touchable name="categoryOpener" style={styles.opener} expanded={isOpen} controls={panelId} onPress={() => (isOpen ? close('opener') : open())}>
        {labelOf(current)}
        <span aria-hidden="true"> ▾</span>
      </Touchable>
      {place && (
        <>
          <div class="categoryBackdrop" style={styles.backdrop} onPointerDown={(e) => e.preventDefault()} onClick={() => close('opener')} />
          <div id={panelId} class="categoryPanel" style={{ ...styles.panel, ...place }}>
            {categoryChoices(categories, current, choose)}
          </div>
        </>
      )}
    </div>
  );
}
