import { PICTURES } from '../../theme/pictures';
import { COLORS, type StyleRecord } from '../../theme/theme';

const styles = {
  screen: { position: 'relative', flex: 1, minHeight: 0, backgroundColor: COLORS.ground },
  scrollView: { position: 'absolute', top: 0, right: 0, bottom: 0, left: 0, overflowX: 'hidden', overflowY: 'auto' },
  content: {
    minHeight: '100%',
    boxSizing: 'border-box',
    padding: 16,
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    justifyContent: 'center',
    backgroundColor: COLORS.ground,
  },
  // three wide to four high, as wide as the content allows up to 1024
  frame: { position: 'relative', flex: '0 0 auto', width: '100%', maxWidth: 1024, aspectRatio: '3 / 4' },
  // placed, so the picture's own proportions cannot stretch the frame
  image: {
    position: 'absolute',
    top: 0,
    left: 0,
    width: '100%',
    height: '100%',
    objectFit: 'contain',
    objectPosition: 'center',
  },
} satisfies StyleRecord;

/** The terms of use as one picture, shown whole. */
export default function LicenseImageScreen() {
  return (
    <div class="screen" style={styles.screen}>
      <div class="scrollView" style={styles.scrollView}>
        <div class="content" style={styles.content}>
          <div class="frame" style={styles.frame}>
            <img
              class="image"
              src={PICTURES.license}
              alt="Lizenz – Nutzungsbedingungen für Rabenwort 2.0"
              style={styles.image}
            />
          </div>
        </div>
      </div>
    </div>
  );
}
