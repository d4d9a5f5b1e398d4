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

/**
 * The notice for "Wiederholen" with nothing due: `next` is when the next pair falls due (null
 * when none was ever played in this direction), `playing` the category played meanwhile, if
 * play went on by itself.
 */
export function nothingDueNotice(next: Date | null, now: Date, playing: string | null): string {
  const first = next
    ? `Gerade ist kein Wort zum Wiederholen fällig. Das nächste ist ${whenText(next, now)} dran.`
    : 'Zum Wiederholen gibt es noch nichts: Wörter kommen hierher, sobald du sie in einer Kategorie gespielt hast.';
  const then = playing ? ` Solange spielst du „${playing}“.` : ' Wähl solange eine andere Kategorie.';
  return first + then;
}
