import type { JSX } from 'preact';
import type { Outcome } from '../../../../rules/types';
import { PICTURES } from '../../../theme/pictures';
import { FONTS } from '../../../theme/theme';
import { AXE_FALL, figureLayout, RUNE_MARGIN, runeRow, type Piece } from './vikingFigureGeometry';

export interface VikingFigureProps {
  /** mistakes made so far in the round */
  fails?: number;
  /** runes shown spent, when they follow the mistakes a moment later (`fails` unless given) */
  spentRunes?: number;
  /** mistakes allowed: the number of runes */
  maxFails?: number;
  /** side of the figure's square box */
  size?: number;
  /** size of each rune in figure units (12 unless given) */
  runeSize?: number;
  /** the round's outcome; on "lose" the axe falls */
  ended?: Outcome | null;
}

function pieceStyle(piece: Piece, centre: number, unit: number, falling: boolean): JSX.CSSProperties {
  const [tl, tr, br, bl] = piece.radii;
  const style: JSX.CSSProperties = {
    position: 'absolute',
    left: centre + piece.x,
    top: piece.y,
    width: piece.width,
    height: piece.height,
    boxSizing: 'border-box',
    backgroundColor: piece.fill,
    borderRadius: `${tl}px ${tr}px ${br}px ${bl}px`,
    transform: piece.rotation ? `rotate(${piece.rotation}deg)` : undefined,
  };
  if (piece.outline) {
    style.borderStyle = 'solid';
    style.borderWidth = piece.outline.width;
    style.borderColor = piece.outline.color;
  }
  if (piece.axe) {
    // translate and rotate are separate properties so each keeps its own easing
    const s = style as Record<string, unknown>;
    s.translate = falling ? `0px ${AXE_FALL.drop * unit}px` : '0px 0px';
    s.rotate = falling ? `${AXE_FALL.turn}deg` : '0deg';
    s.transition = falling
      ? `translate ${AXE_FALL.durationMs}ms ${AXE_FALL.dropEasing}, rotate ${AXE_FALL.durationMs}ms ${AXE_FALL.turnEasing}`
      : 'none';
  }
  return style;
}

/** The hangman drawing: gallows frame, the Viking stage by stage, and a row of runes for the lives. */
export function VikingFigure({ fails = 0, spentRunes = fails, maxFails, size, runeSize, ended = null }: VikingFigureProps) {
  const layout = figureLayout({ fails, maxFails, size, runeSize });
  const runes = spentRunes === fails ? layout.runes : runeRow(spentRunes, layout.runes.length);
  const centre = layout.size / 2;
  const falling = ended === 'lose';
  const left = Math.max(0, layout.runes.length - fails);
  return (
    <div
      class="vikingFigure"
      role="img"
      aria-label={`Wikinger: ${Math.min(fails, layout.runes.length)} Fehler, ${left} Leben übrig`}
      style={{ position: 'relative', width: layout.size, height: layout.size, flexShrink: 0 }}
    >
      <img
        class="figureFrame"
        src={PICTURES['ui/beam']}
        alt=""
        // drawn whole in the first frame, not refined a moment later
        decoding="sync"
        draggable={false}
        style={{
          position: 'absolute',
          left: centre + layout.frame.x,
          top: layout.frame.y,
          width: layout.frame.width,
          height: layout.frame.height,
          objectFit: 'contain',
          opacity: layout.frame.opacity,
          pointerEvents: 'none',
        }}
      />
      {layout.pieces.map((piece) => (
        <div
          key={piece.name}
          class={piece.axe ? 'figurePiece axe motion' : 'figurePiece'}
          data-piece={piece.name}
          style={pieceStyle(piece, centre, layout.unit, falling)}
        />
      ))}
      <div
        class="runeRow"
        aria-hidden="true"
        style={{
          position: 'absolute',
          left: 0,
          right: 0,
          bottom: -layout.runeRowDrop,
          display: 'block',
          textAlign: 'center',
          whiteSpace: 'nowrap',
          fontSize: layout.runeFontSize,
          fontFamily: FONTS.runic,
          lineHeight: 1.2,
        }}
      >
        {runes.map((rune, i) => (
          <span
            key={i}
            class="rune"
            // a box of the rune's own width: one web view measures runic-only text as 0 wide
            style={{
              display: 'inline-block',
              width: `${rune.advance}em`,
              textAlign: 'center',
              color: rune.color,
              // the margin of 3 at the runes' own size; larger runes keep their strokes apart
              margin: `0 max(${RUNE_MARGIN}px, 0.25em)`,
            }}
          >
            {rune.char}
          </span>
        ))}
      </div>
    </div>
  );
}
