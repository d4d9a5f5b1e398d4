import { useRef } from 'preact/hooks';
import { COLORS, type StyleRecord } from '../../theme/theme';
import { useFitText } from './useFitText';

const FOOTER_SIZE = 12;
/** a notice shrinks down to this to stay inside the footer's place */
const SMALLEST_NOTICE = 9;

const styles = {
  // the footer's own lines reserve the place; a notice stands over them, so nothing moves
  slot: { position: 'relative' },
  footer: { color: COLORS.light, fontSize: FOOTER_SIZE, textAlign: 'center', opacity: 0.7 },
  noticeArea: { position: 'absolute', inset: 0 },
  notice: {
    height: '100%',
    overflow: 'hidden',
    color: COLORS.gold,
    fontSize: FOOTER_SIZE,
    lineHeight: 1.25,
    textAlign: 'center',
  },
} satisfies StyleRecord;

export interface FooterSlotProps {
  /** a notice for the player, shown in the footer's place while it is given */
  notice?: string | null;
}

/** The footer line, or a notice in its place. */
export function FooterSlot({ notice }: FooterSlotProps) {
  const noticeBox = useRef<HTMLDivElement>(null);
  useFitText(noticeBox, notice ?? '', FOOTER_SIZE, SMALLEST_NOTICE);
  return (
    <div class="footerSlot" style={styles.slot}>
      <div class="footer" aria-hidden={notice ? 'true' : undefined} style={{ ...styles.footer, visibility: notice ? 'hidden' : undefined }}>
        Tippe die Buchstaben auch auf deiner Tastatur – nach dem Rundenende geht es mit Enter weiter.
      </div>
      <div class="noticeArea" style={styles.noticeArea}>
        {notice && (
          <div ref={noticeBox} class="reviewNotice" role="status" style={styles.notice}>
            {notice}
          </div>
        )}
      </div>
    </div>
  );
}
