// Folders of the repository. These helpers (tests/support/) and the benchmark bundle
// (build/bench/) both sit two levels below the root.
import { resolve } from 'node:path';

export const ROOT = resolve(__dirname, '../..');
