import { useEffect, useState } from 'preact/hooks';

export interface WindowSize {
  width: number;
  height: number;
}

const now = (): WindowSize => ({ width: window.innerWidth, height: window.innerHeight });

/** The window's inner size, followed as it is resized. */
export function useWindowSize(): WindowSize {
  const [size, setSize] = useState(now);
  useEffect(() => {
    const follow = () => setSize(now());
    window.addEventListener('resize', follow);
    return () => window.removeEventListener('resize', follow);
  }, []);
  return size;
}
