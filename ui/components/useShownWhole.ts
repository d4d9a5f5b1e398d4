import { useEffect, useState, type MutableRef } from 'preact/hooks';

/**
 * Whether a screen may show its content: once what it reads is there (`ready`) and its pictures
 * are decoded. Until then the content is drawn invisibly in its place, so that the first frame
 * the player sees is the finished arrangement: no empty text, no picture popping in, nothing
 * moving.
 */
export function useShownWhole(screen: MutableRef<HTMLElement | null>, ready: boolean): boolean {
  const [shown, setShown] = useState(false);
  useEffect(() => {
    if (shown || !ready) return;
    let gone = false;
    const pictures = [...(screen.current?.querySelectorAll('img') ?? [])];
    // a picture that cannot be decoded is shown as the web view shows it; it holds nothing up
    void Promise.all(pictures.map((img) => img.decode().catch(() => undefined))).then(() => {
      if (!gone) setShown(true);
    });
    return () => {
      gone = true;
    };
  }, [screen, ready, shown]);
  return shown;
}
