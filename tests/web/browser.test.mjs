// The web build in a real browser (Debian's chromium, headless): it starts on the home screen
// drawn as the desktop draws it, plays a classic game with the mouse, keeps the game across a
// reload, and opens the other modes. Assertions read the game's own state (window.ninefold).
//   NINEFOLD_WEB_DIR   the built page (default ../../build-web/web)
//   NINEFOLD_NATIVE    the desktop executable, for the look comparison (default ../../build/ninefold)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtemp, writeFile, copyFile, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, openGame, state, until, tap, place, pixel, toHome } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.env.NINEFOLD_WEB_DIR ?? join(here, '../../build-web/web'));
const native = resolve(process.env.NINEFOLD_NATIVE ?? join(here, '../../build/ninefold'));

let server;
before(async () => {
  assert.ok(existsSync(join(webDir, 'ninefold.html')), `no web build in ${webDir}`);
  server = await serve(webDir);
});
after(() => server?.close());

// Where the piece in the first tray slot fits on the board: the cell for its anchor square.
function firstFit(s) {
  const piece = s.tray[0];
  const [ar, ac] = piece.anchor;
  for (let row = 0; row < 9; ++row)
    for (let col = 0; col < 9; ++col)
      if (piece.squares.every(([r, c]) => {
        const br = row + r - ar, bc = col + c - ac;
        return br >= 0 && br < 9 && bc >= 0 && bc < 9 && s.board[br][bc] === 0;
      })) return { slot: piece.slot, row, col };
  return null;
}

const filled = s => s.board.flat().filter(v => v > 0).length;

// The mean difference (0-255) between the page's canvas and the desktop's headless screenshot
// after `steps` (input script lines, from the first start; the guide is skipped there as here),
// over a grid of points; points inside a rectangle of `skip` ([x0, y0, x1, y1] page pixels) are
// left out. Null without a desktop build.
async function differenceFromDesktop(page, steps, skip = []) {
  if (!existsSync(native)) return null;
  const dir = await mkdtemp(join(tmpdir(), 'nf-look-'));
  try {
    await writeFile(join(dir, 'look.txt'),
      `wait 1\npress @BtnClose\nrelease\nwait 1.5\n${steps}screenshot ${join(dir, 'desktop.png')}\nquit\n`);
    execFileSync(native, ['--headless', '--size', '540x960', '--data-dir', join(dir, 'data'),
      '--script', join(dir, 'look.txt')], { stdio: 'ignore', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
    await copyFile(join(dir, 'desktop.png'), join(webDir, 'desktop-look.png'));
    return await page.evaluate(async skip => {
      const img = new Image();
      img.src = 'desktop-look.png?' + Date.now();
      await img.decode();
      const size = [Module.canvas.clientWidth, Module.canvas.clientHeight];
      const draw = src => {
        const t = document.createElement('canvas');
        t.width = size[0]; t.height = size[1];
        const g = t.getContext('2d');
        g.drawImage(src, 0, 0, size[0], size[1]);
        return g.getImageData(0, 0, size[0], size[1]).data;
      };
      const a = draw(img), b = draw(Module.canvas);
      let sum = 0, n = 0, worst = 0;
      for (let y = 20; y < size[1]; y += 37)
        for (let x = 15; x < size[0]; x += 29) {
          if (skip.some(([x0, y0, x1, y1]) => x >= x0 && x <= x1 && y >= y0 && y <= y1)) continue;
          const i = (y * size[0] + x) * 4;
          const d = (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2])) / 3;
          sum += d; n += 1; worst = Math.max(worst, d);
        }
      return { mean: sum / n, worst, n };
    }, skip);
  } finally {
    await rm(dir, { recursive: true, force: true });
    await rm(join(webDir, 'desktop-look.png'), { force: true });
  }
}

test('the home screen appears and looks as on the desktop', async () => {
  const { browser, cleanup } = await launch();
  try {
    const { page, errors } = await openGame(browser, server.url);
    const s = await toHome(page);
    assert.deepEqual(s.views, ['UIHome']);
    await new Promise(r => setTimeout(r, 1000));  // the opening animation settles
    const diff = await differenceFromDesktop(page, '');
    // Text is rasterised by another library, so single points may differ; the picture may not.
    if (diff) assert.ok(diff.mean < 6, `mean difference ${diff.mean.toFixed(2)} over ${diff.n} points`);
    // The Play button is the game's green and the table behind it its night blue.
    const play = await page.evaluate(() => window.ninefold.objectPoint('BtnPlay'));
    const [r, g, b] = await pixel(page, play.x + 60, play.y + 20);
    assert.ok(g > 150 && g > r + 60 && g > b + 40, `Play button colour ${[r, g, b]}`);
    const [br, bg, bb] = await pixel(page, 20, 300);
    assert.ok(bb > br + 40 && bb > bg, `background colour ${[br, bg, bb]}`);
    // Sound clips are decoded by the page (Ogg Vorbis), ready for the first tap that starts audio.
    await page.waitForFunction(() => Module.nfAudio && Object.values(Module.nfAudio.clips).some(c => c.buffer),
      { timeout: 10000 });
    assert.deepEqual(errors.filter(e => !/404/.test(e)), []);
  } finally {
    await cleanup();
  }
});

test('a classic game looks as on the desktop, but for the pieces dealt', async () => {
  const { browser, cleanup } = await launch();
  try {
    const { page } = await openGame(browser, server.url);
    await toHome(page);
    await tap(page, 'BtnPlay');
    await until(page, s => s.top === 'UIGame' && s.round && s.tray.length === 3);
    await new Promise(r => setTimeout(r, 2000));  // the tray has slid in
    // The pieces are dealt from each run's own random draws: their slots are left out.
    const diff = await differenceFromDesktop(page, 'press @BtnPlay\nrelease\nwait 2\n', [[0, 755, 540, 895]]);
    if (diff) assert.ok(diff.mean < 6, `mean difference ${diff.mean.toFixed(2)} over ${diff.n} points`);
  } finally {
    await cleanup();
  }
});

test('a classic game is played with the mouse and continues after a reload', async () => {
  const profile = await mkdtemp(join(tmpdir(), 'nf-profile-'));
  try {
    let saved;
    {
      const { browser, cleanup } = await launch(profile);
      try {
        const { page } = await openGame(browser, server.url);
        await toHome(page);
        await tap(page, 'BtnPlay');
        let s = await until(page, s => s.top === 'UIGame' && s.round && s.tray.length === 3);
        assert.equal(s.round.mode, 'Classic');
        assert.equal(filled(s), 0);

        const fit = firstFit(s);
        assert.ok(fit, 'the first piece fits an empty board');
        const squares = s.tray[0].squares.length;
        await place(page, String(fit.slot), fit.row, fit.col);
        s = await until(page, s => s.board.flat().some(v => v > 0) && !s.round.moving);
        assert.equal(filled(s), squares, 'the piece lies on the board');
        assert.equal(s.tray.length, 2);
        s = await until(page, s => s.score > 0);

        // The player switches tabs: the game is paused and saved, and the save reaches IndexedDB.
        const other = await browser.newPage();
        await other.bringToFront();
        await page.waitForFunction(() => !Module.nfSyncing, { timeout: 10000 });
        await new Promise(r => setTimeout(r, 500));
        await page.waitForFunction(() => !Module.nfSyncing, { timeout: 10000 });
        saved = { board: s.board, score: s.score, tray: s.tray.map(p => p.id) };
        await other.close();
      } finally {
        await cleanup();
      }
    }
    {
      const { browser, cleanup } = await launch(profile);
      try {
        const { page } = await openGame(browser, server.url);
        await toHome(page);
        await tap(page, 'BtnPlay');
        const s = await until(page, s => s.top === 'UIGame' && s.round && s.tray.length > 0);
        assert.deepEqual(s.board, saved.board);
        assert.equal(s.score, saved.score);
        assert.deepEqual(s.tray.map(p => p.id), saved.tray);
      } finally {
        await cleanup();
      }
    }
  } finally {
    await rm(profile, { recursive: true, force: true });
  }
});

test('a finger plays as the mouse does: a tap starts a game, a drag places a piece', async () => {
  const { browser, cleanup } = await launch();
  try {
    const { page } = await openGame(browser, server.url, { touch: true });
    await toHome(page);
    await tap(page, 'BtnPlay', 'touch');
    let s = await until(page, s => s.top === 'UIGame' && s.round && s.tray.length === 3);
    const fit = firstFit(s);
    const squares = s.tray[0].squares.length;
    await place(page, String(fit.slot), fit.row, fit.col, 'touch');
    s = await until(page, s => s.board.flat().some(v => v > 0) && !s.round.moving);
    assert.equal(filled(s), squares, 'the piece lies on the board');
    assert.equal(s.tray.length, 2);
  } finally {
    await cleanup();
  }
});

test('the back key pauses a game', async () => {
  const { browser, cleanup } = await launch();
  try {
    const { page } = await openGame(browser, server.url);
    await toHome(page);
    await tap(page, 'BtnPlay');
    await until(page, s => s.top === 'UIGame' && s.round);
    await page.keyboard.press('Escape');
    await until(page, s => s.dialogs.includes('UITipPause') || s.round?.paused);
  } finally {
    await cleanup();
  }
});

// Saturated points in the picture box of the first card: none while it shows the loading note
// (white with dark text), many once it shows its picture.
async function colouredPoints(page) {
  const card = await page.evaluate(() => window.ninefold.objectPoint('ItemJigsawPicture'));
  let n = 0;
  for (let dy = -80; dy <= 80; dy += 40)
    for (let dx = -80; dx <= 80; dx += 40) {
      const [r, g, b] = await pixel(page, card.x + dx, card.y + 10 + dy);
      if (Math.max(r, g, b) - Math.min(r, g, b) > 60) ++n;
    }
  return n;
}

test('the jigsaw browser waits for the second download, then level 1 opens with its pieces cut', async () => {
  const release = server.hold('ninefold-jigsaw.data');
  const { browser, cleanup } = await launch();
  try {
    const { page } = await openGame(browser, server.url);
    await toHome(page);
    await tap(page, 'BtnJigsaw');
    let s = await until(page, s => s.jigsawBrowser && s.top === 'UIJigsaw');
    assert.equal(s.jigsawBrowser.pictures, 'loading');
    assert.equal(s.jigsawBrowser.cards[0].level, 1);
    assert.equal(s.jigsawBrowser.cards[0].waiting, true);
    await new Promise(r => setTimeout(r, 600));  // the browser's opening slide settles
    assert.equal(await colouredPoints(page), 0, 'the card shows the loading note, not a picture');
    // A tap says the pictures are coming and starts nothing.
    await tap(page, 'ItemJigsawPicture');
    s = await until(page, s => s.dialogs.includes('UITipMessage'));
    assert.equal(s.jigsaw, null);
    assert.equal(s.top === 'UIJigsaw' || s.top === 'UITipMessage', true, `top ${s.top}`);

    release();
    s = await until(page, s => s.jigsawBrowser.pictures === 'ready' && !s.jigsawBrowser.cards.some(c => c.waiting), 20000);
    await until(page, s => !s.dialogs.includes('UITipMessage'), 10000);
    assert.ok(await colouredPoints(page) >= 5, 'the card shows its picture');

    await tap(page, 'ItemJigsawPicture');
    s = await until(page, s => s.jigsaw && !s.jigsaw.cutting && s.jigsaw.pieces.length > 0, 20000);
    assert.equal(s.jigsaw.level, 1);
    assert.equal(s.jigsaw.playable, true);
    const piece = s.jigsaw.pieces[0];
    await place(page, `piece:${piece.id}`, piece.target[0], piece.target[1]);
    s = await until(page, (s, id) => s.jigsaw.pieces.find(p => p.id === id).onBoard && s.jigsaw.held === null, 10000, piece.id);
    const moved = s.jigsaw.pieces.find(p => p.id === piece.id);
    assert.deepEqual(moved.at, moved.target);
    assert.equal(moved.matched, true);
  } finally {
    release();
    await cleanup();
  }
});

test('a failed download of the pictures shows on the cards and a tap fetches them again', async () => {
  server.refuse('ninefold-jigsaw.data', 3);  // the first fetch and both of its retries
  const { browser, cleanup } = await launch();
  try {
    const { page } = await openGame(browser, server.url);
    await toHome(page);
    await tap(page, 'BtnJigsaw');
    let s = await until(page, s => s.jigsawBrowser && s.jigsawBrowser.pictures === 'failed', 20000);
    assert.equal(s.jigsawBrowser.cards[0].waiting, true);
    await tap(page, 'ItemJigsawPicture');
    s = await until(page, s => s.jigsawBrowser.pictures === 'ready' && !s.jigsawBrowser.cards.some(c => c.waiting), 20000);
    assert.equal(s.jigsaw, null, 'the tap fetched the pictures and started no level');
  } finally {
    server.refuse('ninefold-jigsaw.data', 0);
    await cleanup();
  }
});

test('the daily screen opens today\'s card and starts its collect challenge', async () => {
  const { browser, cleanup } = await launch();
  try {
    const { page } = await openGame(browser, server.url);
    await toHome(page);
    await tap(page, 'BtnDaily');
    await until(page, s => s.views.includes('UIDailyChallenge'));
    await tap(page, 'BtnStart');
    await until(page, s => s.dialogs.includes('UITipDailyInformation'));
    await tap(page, 'BtnPlayCollect');
    const s = await until(page, s => s.round && s.round.mode === 'CollectChallenge' && !s.round.paused, 15000);
    assert.ok(s.round.target > 0, 'a collect level has items to collect');
    assert.equal(s.round.progress, 0);
    assert.ok(s.board.flat().some(v => v > 0), 'the level\'s board is laid out');
  } finally {
    await cleanup();
  }
});
