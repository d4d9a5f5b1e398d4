import { COLORS, FONTS } from './theme';

// Page-wide rules that inline styles cannot express: the default face, screens filling the
// space below their header, and the focus ring.
const CSS = `
html, body { margin: 0; background: ${COLORS.ground}; }
body { font-family: ${FONTS.system}; font-size: 14px; }
#root { min-width: 0; }
.stack-content > * { flex: 1 1 auto; min-height: 0; }
.touchable:focus { outline: none; }
.touchable:focus-visible { outline: 3px solid ${COLORS.gold}; outline-offset: 2px; box-shadow: 0 0 0 5px rgba(202, 162, 106, 0.35); }
@media (prefers-reduced-motion: reduce) { .motion { animation: none !important; transition: none !important; } }
`;

export function installGlobalStyles(): void {
  const style = document.createElement('style');
  style.textContent = CSS;
  document.head.appendChild(style);
}
