// The embedded sound files of the four cues.
import correct from '../../assets/sfx/correct.mp3';
import lose from '../../assets/sfx/lose.mp3';
import win from '../../assets/sfx/win.mp3';
import wrong from '../../assets/sfx/wrong.mp3';

export const SOUND_FILES = { correct, wrong, win, lose } as const;
