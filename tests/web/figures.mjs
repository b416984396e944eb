// Figures of the browser version (docs/performance.md): download size (what the page fetched
// before its first frame, and all of it), time to the first drawn frame on a fresh profile and
// on a reload, when the jigsaw pictures are in, and the game's work per frame while dragging.
//   node figures.mjs [WEB_DIR]
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, openGame, until, tap, toHome } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.argv[2] ?? join(here, '../../build-web/web'));
const gzipped = async name => gzipSync(await readFile(join(webDir, name)), { level: 9 }).length;
const kib = n => `${(n / 1024).toFixed(0)} KiB`;
const mib = n => `${(n / 1024 / 1024).toFixed(2)} MiB`;
const server = await serve(webDir);
const profile = await mkdtemp(join(tmpdir(), 'nf-fig-'));
const firstFrame = async page => {
  await page.waitForFunction(() => Module.nfFirstFrameMs, { timeout: 30000 });
  return page.evaluate(() => Module.nfFirstFrameMs);
};
// What the page fetched (from its own resource timing), split at the first drawn frame, once the
// later packages are in.
const fetched = async page => {
  await page.waitForFunction(() => Module.nfPacks && Module.nfPacks.jigsaw, { timeout: 30000 });
  return page.evaluate(() => ({
    firstFrame: Module.nfFirstFrameMs,
    files: [{ name: location.pathname, start: 0 },
      ...performance.getEntriesByType('resource').map(e => ({ name: new URL(e.name).pathname, start: e.startTime }))]
      .map(f => ({ ...f, name: f.name.split('/').pop() })),
  }));
};
const fresh = [], reload = [], packIn = [];
let files = null;
for (let round = 0; round < 3; ++round) {
  const dir = await mkdtemp(join(tmpdir(), 'nf-fig-fresh-'));
  const { browser, cleanup } = await launch(dir);
  const { page } = await openGame(browser, server.url);
  fresh.push(await firstFrame(page));
  const seen = await fetched(page);
  files ??= seen;
  packIn.push(await page.evaluate(() => Module.nfPacks.jigsaw));
  await page.reload();
  reload.push(await firstFrame(page));
  await cleanup();
  await rm(dir, { recursive: true, force: true });
}
let before = 0, all = 0;
for (const f of files.files) {
  if (!existsSync(join(webDir, f.name))) {
    console.log(`${f.name}: not served (the browser's own guess)`);
    continue;
  }
  const gz = await gzipped(f.name);
  const early = f.start < files.firstFrame;
  console.log(`${f.name}: gzipped ${kib(gz)} (${gz} B), requested ${early ? 'before' : 'after'} the first frame`);
  all += gz;
  if (early) before += gz;
}
console.log(`download, gzipped: before the first frame ${mib(before)} (${before} B), all ${mib(all)} (${all} B)`);
const med = a => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
console.log(`first drawn frame, fresh profile: ${fresh.map(v => v.toFixed(0)).join(', ')} ms (median ${med(fresh).toFixed(0)})`);
console.log(`first drawn frame, reload: ${reload.map(v => v.toFixed(0)).join(', ')} ms (median ${med(reload).toFixed(0)})`);
console.log(`jigsaw pictures in, fresh profile: ${packIn.map(v => v.toFixed(0)).join(', ')} ms (median ${med(packIn).toFixed(0)})`);

const { browser, cleanup } = await launch(profile);
const { page } = await openGame(browser, server.url);
await toHome(page);
await tap(page, 'BtnPlay');
await until(page, s => s.top === 'UIGame' && s.tray.length === 3);
await new Promise(r => setTimeout(r, 1000));
const p = await page.evaluate(() => window.ninefold.pressPoint('0', 4, 4));
await page.mouse.move(p.x, p.y);
await page.mouse.down();
await page.evaluate(() => window.ninefold.frameStats());
const t0 = Date.now();
for (let i = 0; Date.now() - t0 < 3000; ++i) {
  await page.mouse.move(p.x + 120 * Math.sin(i / 10), p.y - 150 - 100 * Math.cos(i / 13));
  await new Promise(r => setTimeout(r, 16));
}
const drag = await page.evaluate(() => window.ninefold.frameStats());
await page.mouse.up();
console.log(`dragging: ${drag.frames} frames in 3 s, game work per frame mean ${drag.meanMs.toFixed(2)} ms, worst ${drag.maxMs.toFixed(2)} ms`);
await cleanup();
await rm(profile, { recursive: true, force: true });
server.close();
