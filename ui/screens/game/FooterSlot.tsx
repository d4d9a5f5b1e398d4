import { useLayoutEffect, useRef } from 'preact/hooks';
import { COLORS, type StyleRecord } from '../../theme/theme';
import { refitOnResize } from './refitOnResize';
import { useFitText } from './useFitText';

const FOOTER_SIZE = 12;
/**
 * A notice is set this large where it has room. With the room down to the window's edge it stays
 * at the footer's own size or larger; only where a low window's category row takes a third line
 * may a long notice shrink further, rather than lose its end.
 */
const LARGEST_NOTICE = 14;
const SMALLEST_NOTICE = 9;
/** between the notice's place and the window's bottom edge */
const EDGE = 4;

const styles = {
  // the footer's own lines reserve the place; a notice stands over them, so nothing moves
  slot: { position: 'relative' },
  footer: { color: COLORS.light, fontSize: FOOTER_SIZE, textAlign: 'center', opacity: 0.7 },
  noticeArea: { position: 'absolute', top: 0, left: 0, right: 0, height: '100%' },
  notice: {
    height: '100%',
    overflow: 'hidden',
    color: COLORS.gold,
    fontSize: FOOTER_SIZE,
    lineHeight: 1.15,
    textAlign: 'center',
  },
} satisfies StyleRecord;

/**
 * Lets the notice's place reach from the footer's lines down to the window's edge, over space
 * that nothing else takes, so a long notice stays readable: it covers nothing and moves nothing.
 */
function useRoomToTheEdge(slot: { current: HTMLElement | null }, area: { current: HTMLElement | null }, shown: boolean): void {
  useLayoutEffect(() => {
    const el = slot.current;
    if (!shown || !el || !area.current) return;
    const reach = () => {
      const room = window.innerHeight - EDGE - el.getBoundingClientRect().top;
      area.current!.style.height = `${Math.max(el.clientHeight, Math.floor(room))}px`;
    };
    reach();
    return refitOnResize(el.closest('.screen') ?? el, reach);
  }, [slot, area, shown]);
}

export interface FooterSlotProps {
  /** a notice for the player, shown in the footer's place while it is given */
  notice?: string | null;
}

/** The footer line, or a notice in its place. */
export function FooterSlot({ notice }: FooterSlotProps) {
  const slot = useRef<HTMLDivElement>(null);
  const area = useRef<HTMLDivElement>(null);
  const noticeBox = useRef<HTMLDivElement>(null);
  useRoomToTheEdge(slot, area, !!notice);
  useFitText(noticeBox, notice ?? '', LARGEST_NOTICE, SMALLEST_NOTICE);
  return (
    <div ref={slot} class="footerSlot" style={styles.slot}>
      <div class="footer" aria-hidden={notice ? 'true' : undefined} style={{ ...styles.footer, visibility: notice ? 'hidden' : undefined }}>
        Tippe die Buchstaben auch auf deiner Tastatur – nach dem Rundenende geht es mit Enter weiter.
      </div>
      <div ref={area} class="noticeArea" style={styles.noticeArea}>
        {notice && (
          <div ref={noticeBox} class="reviewNotice" role="status" style={styles.notice}>
            {notice}
          </div>
        )}
      </div>
    </div>
  );
}
