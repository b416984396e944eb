// Figures of the browser version (docs/performance.md): download size, time to the first drawn
// frame on a fresh profile and on a reload, and the game's work per frame while dragging.
//   node figures.mjs [WEB_DIR]
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, openGame, until, tap, toHome } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.argv[2] ?? join(here, '../../build-web/web'));
let total = 0;
for (const f of ['ninefold.wasm', 'ninefold.js', 'ninefold.data', 'ninefold.html']) {
  const body = await readFile(join(webDir, f));
  const gz = gzipSync(body, { level: 9 }).length;
  total += gz;
  console.log(`${f}: ${(body.length / 1024).toFixed(0)} KiB, gzipped ${(gz / 1024).toFixed(0)} KiB`);
}
console.log(`download, gzipped: ${(total / 1024 / 1024).toFixed(2)} MiB`);

const server = await serve(webDir);
const profile = await mkdtemp(join(tmpdir(), 'nf-fig-'));
const firstFrame = async page => {
  await page.waitForFunction(() => Module.nfFirstFrameMs, { timeout: 30000 });
  return page.evaluate(() => Module.nfFirstFrameMs);
};
const fresh = [], reload = [];
for (let round = 0; round < 3; ++round) {
  const dir = await mkdtemp(join(tmpdir(), 'nf-fig-fresh-'));
  const { browser, cleanup } = await launch(dir);
  const { page } = await openGame(browser, server.url);
  fresh.push(await firstFrame(page));
  await page.reload();
  reload.push(await firstFrame(page));
  await cleanup();
  await rm(dir, { recursive: true, force: true });
}
const med = a => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
console.log(`first drawn frame, fresh profile: ${fresh.map(v => v.toFixed(0)).join(', ')} ms (median ${med(fresh).toFixed(0)})`);
console.log(`first drawn frame, reload: ${reload.map(v => v.toFixed(0)).join(', ')} ms (median ${med(reload).toFixed(0)})`);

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
