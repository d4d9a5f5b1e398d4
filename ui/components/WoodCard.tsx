import type { ComponentChildren, JSX } from 'preact';
import { COLORS } from '../theme/theme';

export const WOOD_CARD_DEFAULTS: JSX.CSSProperties = {
  backgroundColor: COLORS.cardPanel,
  borderStyle: 'solid',
  borderWidth: 3,
  borderColor: COLORS.wood,
  borderRadius: 16,
  padding: 16,
  boxShadow: 'rgba(0, 0, 0, 0.5) 0px 4px 8px',
  display: 'flex',
  flexDirection: 'column',
  boxSizing: 'border-box',
  position: 'relative',
};

export interface WoodCardProps {
  /** entries laid over the defaults; an entry given here replaces the default of that name */
  style?: JSX.CSSProperties;
  /** style entry name of the caller, rendered as a class beside "card" */
  name?: string;
  children?: ComponentChildren;
}

/** The framed wooden panel. */
export function WoodCard({ style, name, children }: WoodCardProps) {
  return (
    <div class={name ? `wood-card ${name}` : 'wood-card'} style={{ ...WOOD_CARD_DEFAULTS, ...style }}>
      {children}
    </div>
  );
}
