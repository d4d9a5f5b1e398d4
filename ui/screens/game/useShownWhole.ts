import { useEffect, useState, type MutableRef } from 'preact/hooks';

/**
 * Whether the screen may show its content: once the first round is there and its pictures are
 * decoded. Until then the content is drawn invisibly in its place, so that the first frame the
 * player sees is the finished arrangement: no empty prompt, no picture popping in, nothing moving.
 */
export function useShownWhole(screen: MutableRef<HTMLElement | null>, roundStarted: boolean): boolean {
  const [shown, setShown] = useState(false);
  useEffect(() => {
    if (shown || !roundStarted) return;
    let gone = false;
    const pictures = [...(screen.current?.querySelectorAll('img') ?? [])];
    // a picture that cannot be decoded is shown as the web view shows it; it holds nothing up
    void Promise.all(pictures.map((img) => img.decode().catch(() => undefined))).then(() => {
      if (!gone) setShown(true);
    });
    return () => {
      gone = true;
    };
  }, [screen, roundStarted, shown]);
  return shown;
}
