import { useLayoutEffect, useState, type MutableRef } from 'preact/hooks';

/** How long pictures still loading may keep a screen hidden once what it reads is there. */
export const SHOWN_AT_LATEST_MS = 2000;

/**
 * Whether a screen may show its content: once what it reads is there (`ready`) and its pictures
 * are decoded. Until then the content is drawn invisibly in its place, so that the first frame
 * the player sees is the finished arrangement: no empty text, no picture popping in, nothing
 * moving. The decoding starts in the very commit that makes the screen ready, not a frame
 * later, so the first look of a screen waits for no frame it does not need.
 */
export function useShownWhole(screen: MutableRef<HTMLElement | null>, ready: boolean): boolean {
  const [shown, setShown] = useState(false);
  useLayoutEffect(() => {
    if (shown || !ready) return;
    let gone = false;
    const pictures = [...(screen.current?.querySelectorAll('img') ?? [])];
    const show = () => {
      if (!gone) setShown(true);
    };
    // a picture that cannot be decoded is shown as the web view shows it, and one that never
    // comes holds the screen back only so long: it never stays hidden
    void Promise.all(pictures.map((img) => img.decode().catch(() => undefined))).then(show);
    const atLatest = setTimeout(show, SHOWN_AT_LATEST_MS);
    return () => {
      gone = true;
      clearTimeout(atLatest);
    };
  }, [screen, ready, shown]);
  return shown;
}
