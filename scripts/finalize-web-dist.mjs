// Completes the UI build in web-dist/: names the script bundle after its MD5 digest,
// loads it with a deferred classic script tag, and adds the page icon and build metadata.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const dist = 'web-dist';
const built = join(dist, 'bundles', 'entry.js');
const bundle = readFileSync(built);
const digest = createHash('md5').update(bundle).digest('hex');
const bundleKey = `/bundles/entry-${digest}.js`;
renameSync(built, join(dist, bundleKey));

const indexPath = join(dist, 'index.html');
// the start page loads the bundle from the end of its body, after the root element
const html = readFileSync(indexPath, 'utf8')
  .replace(/\n?[ \t]*<script\b[^>]*\bsrc="\/bundles\/entry\.js"[^>]*><\/script>/, '')
  .replace(/(\n?)([ \t]*)<\/body>/, `$1$2  <script defer src="${bundleKey}"></script>\n$2</body>`);
if (!html.includes(bundleKey)) throw new Error('start page does not reference the script bundle');
writeFileSync(indexPath, html);

if (existsSync('assets/favicon.ico')) copyFileSync('assets/favicon.ico', join(dist, 'favicon.ico'));
writeFileSync(join(dist, 'metadata.json'), JSON.stringify({ version: 0, bundler: 'vite', fileMetadata: {} }));
console.log(`web-dist: script bundle ${bundleKey} (${bundle.length} bytes)`);
