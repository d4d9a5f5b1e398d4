// The maker's details shown on the home screen and the license page.
export const MAKER_NAME = 'Nebelfjord';
export const WEBSITE_SHORT = 'nebelfjord.example';
export const WEBSITE_URL = 'https://nebelfjord.example/';
export const CONTACT_EMAIL = 'kontakt@nebelfjord.example';

export function copyrightLine(year: number): string {
  return `© ${year} ${MAKER_NAME}. Alle Rechte vorbehalten.`;
}
