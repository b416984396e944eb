// Shared pieces of the browser tests: a static server for the web build, Debian's chromium
// through puppeteer-core, and the game's own probes exposed on the page (window.ninefold).
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, normalize } from 'node:path';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// A static server for the built page. hold(name) keeps answers for that file back until the
// returned function is called; refuse(name, n) answers its next n requests with 503.
export async function serve(root) {
  const held = new Map(), refused = new Map();
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const name = path.replace(/^[/\\]+/, '');
    if (refused.get(name) > 0) {
      refused.set(name, refused.get(name) - 1);
      res.writeHead(503);
      res.end();
      return;
    }
    if (held.has(name)) await held.get(name).promise;
    try {
      const body = await readFile(join(root, path));
      res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/ninefold.html`,
    close: () => { for (const h of held.values()) h.release(); server.close(); },
    hold(file) {
      let release;
      const promise = new Promise(r => { release = r; });
      held.set(file, { promise, release });
      return () => { held.delete(file); release(); };
    },
    refuse(file, times) { refused.set(file, times); },
  };
}

export function findChromium() {
  if (process.env.CHROMIUM && existsSync(process.env.CHROMIUM)) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('which', [name]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// A fresh profile each launch unless one is given (a reload test keeps its profile).
export async function launch(profileDir) {
  const userDataDir = profileDir ?? await mkdtemp(join(tmpdir(), 'nf-chromium-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
    '--window-size=540,960'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium refuses to start as root otherwise
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir,
    defaultViewport: { width: 540, height: 960 } });
  return { browser, userDataDir, cleanup: async () => { await browser.close(); if (!profileDir) await rm(userDataDir, { recursive: true, force: true }); } };
}

// { touch: true } gives the page a touch screen (set before it loads: chromium reloads otherwise).
export async function openGame(browser, url, { touch = false } = {}) {
  const page = await browser.newPage();
  if (touch) await page.setViewport({ width: 540, height: 960, hasTouch: true });
  const errors = [];
  page.on('pageerror', e => errors.push(String(e)));
  page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.ninefold && window.ninefold.state().top, { timeout: 30000 });
  return { page, errors, loadMs: Date.now() - t0 };
}

export const state = page => page.evaluate(() => window.ninefold.state());

// From start-up to the home screen, answering what the game asks on the way: the first-run
// guide (skipped), the privacy question (agreed) and the age gate (the slider's middle, then
// confirm), whichever come.
export async function toHome(page) {
  const asks = { UITipHelp: ['BtnClose'], UIGDPRConfirmDialog: ['BtnAgree'], ZeltoAgeGate: ['SliderBg', 'BtnConfirm'] };
  const shown = s => [...s.dialogs, ...s.views];
  for (let step = 0; step < 10; ++step) {
    const s = await until(page, s => ['UIHome', 'UIGDPRConfirmDialog', 'ZeltoAgeGate'].includes(s.top), 20000);
    const open = shown(s).find(d => asks[d]);
    if (!open) {
      // A question may follow the one just answered: home is reached once none comes.
      await new Promise(r => setTimeout(r, 800));
      const again = await state(page);
      if (again.top === 'UIHome' && !shown(again).some(d => asks[d])) return again;
      continue;
    }
    // A dialog that is still growing in may take no taps yet: answer again until it closes.
    for (let tries = 1; ; ++tries) {
      for (const name of asks[open]) await tap(page, name);
      try {
        await until(page, (s, d) => !s.dialogs.includes(d) && !s.views.includes(d), 1500, open);
        break;
      } catch (e) {
        if (tries === 5) throw new Error(`${open} stayed open after ${tries} answers`);
      }
    }
  }
  throw new Error('the home screen never came');
}

export async function until(page, test, timeout = 10000, arg = null) {
  await page.waitForFunction(`(${test})(window.ninefold.state(), ${JSON.stringify(arg)})`, { timeout, polling: 50 });
  return state(page);
}

// The player's hand: the mouse, or one finger on the page's touch screen.
function hand(page, input) {
  if (input === 'touch') {
    let finger = null;
    return {
      tap: (x, y) => page.touchscreen.tap(x, y),
      down: async (x, y) => { finger = await page.touchscreen.touchStart(x, y); },
      move: (x, y) => finger.move(x, y),
      up: () => finger.end(),
    };
  }
  return {
    tap: (x, y) => page.mouse.click(x, y),
    down: async (x, y) => { await page.mouse.move(x, y); await page.mouse.down(); },
    move: (x, y) => page.mouse.move(x, y),
    up: () => page.mouse.up(),
  };
}

export async function tap(page, name, input = 'mouse') {
  const p = await page.evaluate(n => window.ninefold.objectPoint(n), name);
  if (p.error) throw new Error(p.error);
  await hand(page, input).tap(p.x, p.y);
}

// Drags the tray piece in `slot` onto (row, col) as a player's finger would.
export async function place(page, slot, row, col, input = 'mouse') {
  const h = hand(page, input);
  // A new tray slides in from below: press once the piece is at rest.
  let p = null;
  for (let tries = 0; tries < 100; ++tries) {
    const q = await page.evaluate((s, r, c) => window.ninefold.pressPoint(s, r, c), slot, row, col);
    if (q.error) throw new Error(q.error);
    if (p && Math.abs(p.x - q.x) < 0.5 && Math.abs(p.y - q.y) < 0.5) break;
    p = q;
    await new Promise(r => setTimeout(r, 100));
  }
  await h.down(p.x, p.y);
  for (let i = 1; i <= 4; ++i) await h.move(p.x, p.y - 8 * i);  // past the drag threshold
  await until(page, s => (s.round && s.round.moving) || (s.jigsaw && s.jigsaw.held !== null));
  const from = { x: p.x, y: p.y - 32 };
  const at = await page.evaluate((r, c, x, y) => window.ninefold.dropPoint(r, c, x, y), row, col, from.x, from.y);
  if (at.error) throw new Error(at.error);
  for (let i = 1; i <= 8; ++i) await h.move(from.x + (at.x - from.x) * i / 8, from.y + (at.y - from.y) * i / 8);
  await h.up();
}

// Colour of the drawn canvas at page pixel (x, y), as [r, g, b].
export function pixel(page, x, y) {
  return page.evaluate((x, y) => {
    const c = Module.canvas, k = c.width / c.clientWidth;
    const t = document.createElement('canvas');
    t.width = 1; t.height = 1;
    const g = t.getContext('2d');
    g.drawImage(c, Math.floor(x * k), Math.floor(y * k), 1, 1, 0, 0, 1, 1);
    return Array.from(g.getImageData(0, 0, 1, 1).data.slice(0, 3));
  }, x, y);
}
