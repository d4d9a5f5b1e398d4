import { COLORS, FONTS } from '../../theme/theme';
import { BackControl } from './BackControl';

export const HEADER_HEIGHT = 64;

export interface HeaderBarProps {
  title: string;
  /** shown only when an entry lies below this screen */
  onBack?: () => void;
}

// 64 high including the 1-px rule along its bottom edge
const bar = {
  position: 'relative',
  flex: '0 0 auto',
  height: HEADER_HEIGHT,
  boxSizing: 'border-box',
  backgroundColor: COLORS.headerBar,
  borderBottom: `1px solid ${COLORS.headerRule}`,
} as const;

const titleStyle = {
  position: 'absolute',
  top: 0,
  bottom: 0,
  margin: 0,
  display: 'block',
  lineHeight: `${HEADER_HEIGHT - 1}px`,
  whiteSpace: 'nowrap',
  overflow: 'hidden',
  textOverflow: 'ellipsis',
  fontFamily: FONTS.system,
  fontSize: 18,
  fontWeight: 800,
  letterSpacing: 0.5,
  color: COLORS.headerTitle,
} as const;

/** The bar over every screen but the home screen: back arrow and title, nothing at the right. */
export function HeaderBar({ title, onBack }: HeaderBarProps) {
  const withBack = onBack !== undefined;
  return (
    <div class="header" style={bar}>
      {withBack && <BackControl onBack={onBack} />}
      <h1
        class="header-title"
        style={{
          ...titleStyle,
          left: withBack ? 68 : 16,
          maxWidth: `calc(100% - ${withBack ? 88 : 32}px)`,
        }}
      >
        {title}
      </h1>
    </div>
  );
}
