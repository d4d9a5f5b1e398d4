import PAGE_CSS from './page.css?inline';
import { COLORS, FONTS } from './theme';

/**
 * Puts the palette and the system face on the page as custom properties (`--color-ground`,
 * `--font-system`, …) and adds the page-wide stylesheet, which draws with them; the stylesheet
 * travels inside the script bundle, so the start page needs no further request.
 */
export function installGlobalStyles(): void {
  const root = document.documentElement.style;
  for (const [name, value] of Object.entries(COLORS)) root.setProperty(`--color-${name}`, value);
  root.setProperty('--font-system', FONTS.system);
  const style = document.createElement('style');
  style.textContent = PAGE_CSS;
  document.head.appendChild(style);
}
