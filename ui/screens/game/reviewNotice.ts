// What the player reads when "Wiederholen" has no pair due: when the next one is, in plain
// German and local time, and what is played meanwhile.

const twoDigits = (value: number) => String(value).padStart(2, '0');

const localMidnight = (date: Date) => new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();

/** "heute um 14:05 Uhr", "morgen um 08:00 Uhr" or "am 24.12.2026 um 09:30 Uhr", in local time. */
export function whenText(at: Date, now: Date): string {
  const time = `${twoDigits(at.getHours())}:${twoDigits(at.getMinutes())} Uhr`;
  // local midnights, so a change of daylight saving time does not shift the day
  const days = Math.round((localMidnight(at) - localMidnight(now)) / 86_400_000);
  if (days <= 0) return `heute um ${time}`;
  if (days === 1) return `morgen um ${time}`;
  return `am ${twoDigits(at.getDate())}.${twoDigits(at.getMonth() + 1)}.${at.getFullYear()} um ${time}`;
}

/** What is remembered of one direction when "Wiederholen" has nothing due in the one played. */
export interface DirectionDue {
  direction: string;
  /** pairs due now */
  due: number;
  /** when the next pair falls due (now or earlier when some are due), null when none was played */
  next: Date | null;
}

const wordsDue = (count: number) => (count === 1 ? 'ist 1 Wort' : `sind ${count} Wörter`);

/**
 * The notice for "Wiederholen" with nothing due in the direction played (`here`): when the
 * next pair of that direction is due, or that none was played in it yet; what is played
 * meanwhile (`playing`, when play went on by itself); and what the other direction has.
 */
export function nothingDueNotice(here: DirectionDue, other: DirectionDue | null, now: Date, playing: string | null): string {
  const played = here.next !== null || (other?.next ?? null) !== null;
  const first =
    here.next !== null
      ? `Gerade ist in Richtung ${here.direction} kein Wort zum Wiederholen fällig. Das nächste ist ${whenText(here.next, now)} dran.`
      : played
        ? `In Richtung ${here.direction} gibt es noch nichts zum Wiederholen: Wörter kommen hierher, sobald du sie in dieser Richtung gespielt hast.`
        : 'Zum Wiederholen gibt es noch nichts: Wörter kommen hierher, sobald du sie in einer Kategorie gespielt hast.';
  const then = playing ? ` Bis dahin spielst du „${playing}“.` : ' Wähl bis dahin eine andere Kategorie.';
  let there = '';
  if (other?.next && (other.due > 0 || here.next === null)) {
    there =
      other.due > 0
        ? ` In Richtung ${other.direction} ${wordsDue(other.due)} fällig.`
        : ` In Richtung ${other.direction} ist das nächste ${whenText(other.next, now)} dran.`;
  }
  return first + then + there;
}
