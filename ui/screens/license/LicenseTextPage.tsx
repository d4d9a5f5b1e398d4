import type { ComponentChildren } from 'preact';
import { Touchable } from '../../components/Touchable';
import { CONTACT_EMAIL, copyrightLine, MAKER_NAME, WEBSITE_SHORT, WEBSITE_URL } from '../../maker';
import { useNavigation } from '../../navigation/NavigationContext';
import { openLink } from '../../navigation/openLink';
import { COLORS, FONTS, type StyleRecord } from '../../theme/theme';

const styles = {
  screen: { position: 'relative', flex: 1, minHeight: 0, backgroundColor: COLORS.ground },
  scrollView: { position: 'absolute', top: 0, right: 0, bottom: 0, left: 0, overflowX: 'hidden', overflowY: 'auto' },
  scroll: { padding: '20px 20px 40px', overflowWrap: 'break-word' },
  h1: { color: COLORS.light, fontSize: 24, fontWeight: 900, textAlign: 'center' },
  meta: { color: COLORS.headerTitle, textAlign: 'center', marginBottom: 16 },
  h2: { color: COLORS.legalHeading, fontSize: 18, fontWeight: 800, marginTop: 16, marginBottom: 6 },
  p: { color: COLORS.legalText, lineHeight: '22px', margin: 0 },
  strong: { fontWeight: 800, color: COLORS.legalStrong },
  mono: { fontFamily: FONTS.mono, color: COLORS.legalStrong },
  link: { color: COLORS.gold, textDecoration: 'underline' },
  hr: { color: COLORS.wood, textAlign: 'center', marginTop: 16, marginBottom: 16 },
  centerSmall: { color: COLORS.legalSmall, textAlign: 'center', fontSize: 12 },
} satisfies StyleRecord;

function Strong({ children }: { children: ComponentChildren }) {
  return (
    <span class="strong" style={styles.strong}>
      {children}
    </span>
  );
}

function Heading({ level, children }: { level: 1 | 2; children: ComponentChildren }) {
  // the header bar holds the page's top-level heading, so these rank below it
  return (
    <div class={`h${level}`} role="heading" aria-level={level + 1} style={level === 1 ? styles.h1 : styles.h2}>
      {children}
    </div>
  );
}

function Link({ onPress, children }: { onPress: () => void; children: ComponentChildren }) {
  return (
    <Touchable name="link" inline focusable={false} onPress={onPress} style={styles.link}>
      {children}
    </Touchable>
  );
}

// the link takes only its text's width, so the hand shows over the word alone
const ownWidth = { width: 'fit-content', marginLeft: 'auto', marginRight: 'auto' } as const;

/**
 * Lines of a paragraph, each opened by its marker ("• " unless given) and a bold lead-in and
 * closed by a line break; `children` follow the last line.
 */
function LeadLines({
  lines,
  marker = () => '• ',
  children,
}: {
  lines: ReadonlyArray<readonly [lead: string, text: string]>;
  marker?: (index: number) => string;
  children?: ComponentChildren;
}) {
  return (
    <p class="p" style={styles.p}>
      {lines.map(([lead, text], i) => (
        <>
          {marker(i)}
          <Strong>{lead}</Strong> {text}
          <br />
        </>
      ))}
      {children}
    </p>
  );
}

const SUMMARY = [
  ['Kostenlos spielen:', 'Du darfst das Spiel zu Hause und in der Schule kostenlos nutzen.'],
  ['Weitergeben:', 'Du darfst es kostenlos weitergeben – aber nur unverändert und zusammen mit diesem Lizenztext.'],
  ['Nicht kommerziell:', 'Verkaufen, Vermieten oder eine andere gewerbliche Nutzung ist nicht erlaubt.'],
  ['Hinweise bleiben:', 'Urheberrechtshinweise, Logos und Credits dürfen nicht entfernt oder verändert werden.'],
  ['Fremde Inhalte:', 'Bestandteile von Dritten bleiben unter ihren eigenen Lizenzen.'],
] as const;

const CLAUSES = [
  [
    'Lizenz.',
    `${MAKER_NAME} räumt dir ein einfaches, nicht übertragbares und widerrufliches Recht ein, „Rabenwort 2.0 – Wikinger-Edition“ kostenlos für private Zwecke und im Schulunterricht zu nutzen.`,
  ],
  ['Weitergabe.', 'Du darfst das Spiel unentgeltlich weitergeben, wenn es unverändert bleibt und dieser Lizenztext beiliegt.'],
  [
    'Unzulässige Nutzung.',
    'Nicht erlaubt sind Verkauf, Vermietung und jede andere kommerzielle Verwertung sowie das Verändern des Spiels und das Entfernen von Hinweisen, soweit das Gesetz es nicht ausdrücklich erlaubt.',
  ],
  ['Inhalte Dritter.', 'Für enthaltene Software und Schriften von Dritten gelten deren eigene Lizenzen (siehe Credits).'],
  [
    'Keine Gewährleistung.',
    'Das Spiel wird kostenlos und so, wie es ist, bereitgestellt – ohne Gewähr dafür, dass es fehlerfrei läuft oder sich für einen bestimmten Zweck eignet.',
  ],
  [
    'Haftungsbeschränkung.',
    `${MAKER_NAME} haftet nur für Vorsatz und grobe Fahrlässigkeit sowie dort, wo das Gesetz es zwingend vorschreibt.`,
  ],
  ['Marken.', `Der Name „Rabenwort“, das Logo und die Gestaltung des Spiels sind Kennzeichen von ${MAKER_NAME}.`],
  ['Anwendbares Recht.', 'Es gilt das Recht der Bundesrepublik Deutschland.'],
  ['Beendigung.', 'Wer gegen diese Bedingungen verstößt, verliert das Nutzungsrecht; das Spiel ist dann zu löschen.'],
] as const;

const CREDITS = [
  ['Preact', '– MIT-Lizenz (die Oberfläche)'],
  ['Papa Parse', '– MIT-Lizenz (Lesen eigener Wortlisten)'],
  ['entities', '– BSD-2-Clause-Lizenz (HTML-Zeichen in geladenen Wortlisten)'],
  ['Vite', '– MIT-Lizenz (Build-Werkzeug)'],
  ['TypeScript', '– Apache License 2.0 (Build-Werkzeug)'],
  ['GTK 3 und WebKitGTK', '– LGPL 2.1 oder neuer (Fenster und Web-Ansicht)'],
  ['GLib', '– LGPL 2.1 oder neuer'],
  ['Brotli', '– MIT-Lizenz (Entpacken der eingebauten Dateien)'],
  ['Noto Color Emoji und Noto Sans Runic', '– SIL Open Font License 1.1 (Schriften des Systems)'],
] as const;

/** The terms of use in full, with credits, a privacy note and the maker's contact links. */
export default function LicenseTextPage() {
  const { back } = useNavigation();
  // taken once, when the page is built
  const year = new Date().getFullYear();
  return (
    <div class="screen" style={styles.screen}>
      <div class="scrollView" style={styles.scrollView}>
        <div class="scroll" style={styles.scroll}>
          <Heading level={1}>Rabenwort 2.0 – Lizenz &amp; Credits</Heading>
          <div class="meta" style={styles.meta}>
            © {year} {MAKER_NAME} · Wikinger-Edition
          </div>

          <Heading level={2}>Kurzfassung (verständlich)</Heading>
          <LeadLines lines={SUMMARY} />

          <Heading level={2}>Endnutzer-Lizenzvereinbarung (EULA)</Heading>
          <LeadLines lines={CLAUSES} marker={(i) => `${i + 1}. `} />

          <Heading level={2}>Drittanbieter-Lizenzen / Credits</Heading>
          <LeadLines lines={CREDITS}>
            {'• '}
            <span class="mono" style={styles.mono}>
              Eigene Assets
            </span>{' '}
            (Logo, Wikinger-Grafiken, Oberflächenelemente, Klänge) – © {MAKER_NAME}
            <br />
            {'• '}Weitere Schriften, Sounds oder Icons? Bitte hier mit Name und Lizenz ergänzen.
            <br />
          </LeadLines>

          <Heading level={2}>Datenschutz (Kurz)</Heading>
          <p class="p" style={styles.p}>
            Das Spiel verarbeitet keine personenbezogenen Daten, betreibt kein Tracking und sendet keine Daten an
            irgendwen – dein Name und deine Highscores bleiben auf diesem Gerät.
          </p>

          <Heading level={2}>Kontakt</Heading>
          <p class="p" style={styles.p}>
            Website: <Link onPress={() => openLink(WEBSITE_URL)}>{WEBSITE_SHORT}</Link>
            <br />
            E-Mail: <Link onPress={() => openLink(`mailto:${CONTACT_EMAIL}`)}>{CONTACT_EMAIL}</Link>
          </p>

          <div class="hr" style={styles.hr}>
            —
          </div>
          <div class="centerSmall" style={styles.centerSmall}>
            {copyrightLine(year)}
          </div>
          <Touchable name="centerSmall link" focusable={false} onPress={back} style={{ ...styles.centerSmall, ...styles.link, ...ownWidth }}>
            Zurück
          </Touchable>
        </div>
      </div>
    </div>
  );
}
