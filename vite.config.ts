import { createHash } from 'node:crypto';
import { defineConfig } from 'vite';
import packageJson from './package.json';

// Pictures and sounds keep their source path with the MD5 of their bytes before the
// extension, so the desktop host can serve them under stable, content-addressed keys.
function contentAddressedName(sourcePath: string, bytes: string | Uint8Array): string {
  const digest = createHash('md5').update(bytes).digest('hex');
  const dot = sourcePath.lastIndexOf('.');
  return `assets/${sourcePath.slice(0, dot)}.${digest}${sourcePath.slice(dot)}`;
}

export default defineConfig({
  root: '.',
  publicDir: false,
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  server: { port: packageJson.config.devServerPort, strictPort: true },
  build: {
    outDir: 'web-dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: false,
    cssCodeSplit: false,
    target: 'es2020',
    rollupOptions: {
      output: {
        format: 'iife',
        // renamed to entry-<md5>.js by scripts/finalize-web-dist.mjs
        entryFileNames: 'bundles/entry.js',
        assetFileNames: (info) => {
          const source = info.originalFileNames?.[0];
          if (!source) return 'assets/[name].[hash][extname]';
          return contentAddressedName(source.replace(/\\/g, '/'), info.source);
        },
      },
    },
  },
});
