'use strict';
// The page in headless Chromium: the animation at 20 frames a second in the
// canvas, in the saver's colours; the saver closing on a key and on a move
// of 4 pixels but not of 1; the start button's full screen, whose end closes
// the saver; configuration mode storing a password in the
// browser, in the desktop's format, that the saver then asks for.
//
// usage: node browser_test.js CASE NATIVE_TALMIR WEB_BUILD_DIR
//   CASE: animation | mouse | key | full-screen | password
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {serve, temporaryDirectory, withPage} = require('./devtools');
const {readPng} = require('./png');

const [testCase, nativeProgram, webBuild] = process.argv.slice(2);
if (!fs.existsSync(path.join(webBuild, 'talmir.wasm'))) {
  console.log('SKIP: the web build is missing (' + webBuild + '); scripts/web.sh builds it');
  process.exit(77);
}
const kWidth = 640;
const kHeight = 480;

// The canvas's colours ('r,g,b' strings, black left out) and a digest of it.
const kCanvasSummary = `(() => {
  const c = document.getElementById('screen');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const colours = new Set();
  let digest = 0;
  for (let i = 0; i < d.length; i += 4) {
    digest = (digest * 31 + d[i] * 65536 + d[i + 1] * 256 + d[i + 2]) >>> 0;
    if (d[i] || d[i + 1] || d[i + 2]) colours.add(d[i] + ',' + d[i + 1] + ',' + d[i + 2]);
  }
  return {colours: [...colours], digest};
})()`;

const kRunning = `document.title === 'talmir'`;
const kExited = `/^talmir: exit \\d+$/.test(document.title)`;

function frames(page) {
  return page.evaluate('window.talmirFrames.length');
}

async function waitForFrames(page, count) {
  const start = await frames(page);
  await page.waitFor(`window.talmirFrames.length >= ${start + count}`, `${count} more frames`);
}

// The native build's colours of the animation, from headless snapshots.
function nativeColours(work) {
  const script = path.join(work, 'script');
  const shots = [1000, 3000, 6000].map((t, i) => [t, path.join(work, `colours${i}.png`)]);
  let last = 0;
  const lines = shots.map(([t, file]) => {
    const line = `wait ${t - last}\nsnapshot ${file}`;
    last = t;
    return line;
  });
  fs.writeFileSync(script, lines.join('\n') + '\n');
  childProcess.spawnSync(nativeProgram, ['--backend=headless', `--screen=${kWidth}x${kHeight}`,
    '--tick=0', '--script=' + script, '--windir=' + work, '/s'], {stdio: 'ignore'});
  const colours = new Set();
  for (const [, file] of shots) {
    const {rgb} = readPng(file);
    for (let i = 0; i < rgb.length; i += 3)
      if (rgb[i] || rgb[i + 1] || rgb[i + 2]) colours.add(`${rgb[i]},${rgb[i + 1]},${rgb[i + 2]}`);
  }
  return colours;
}

async function animation(page, url, work) {
  await page.open(url('?autostart'));
  await page.waitFor('window.talmirFrames.length >= 40', 'the animation\'s first 40 frames');
  const times = await page.evaluate('window.talmirFrames.slice(-30)');
  const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  const median = gaps[gaps.length >> 1];
  assert.ok(median > 40 && median < 62, `frames ${median} ms apart, not 50`);

  const first = await page.evaluate(kCanvasSummary);
  await waitForFrames(page, 5);
  const later = await page.evaluate(kCanvasSummary);
  assert.notStrictEqual(later.digest, first.digest, 'the canvas stays the same over 5 frames');
  const expected = nativeColours(work);
  for (const summary of [first, later]) {
    assert.ok(summary.colours.length >= 50, `only ${summary.colours.length} colours on the canvas`);
    const foreign = summary.colours.filter((c) => !expected.has(c));
    assert.ok(foreign.length <= summary.colours.length / 10,
              `colours the saver does not draw: ${foreign.slice(0, 8).join(' ')}`);
  }
  assert.ok(await page.evaluate(kRunning));
}

async function mouse(page, url) {
  await page.open(url('?autostart'));
  await page.waitFor('window.talmirFrames.length >= 5', 'the animation');
  // The page learns the pointer's place from its first move; a move of one
  // pixel from there leaves the saver up, one of four more closes it.
  await page.mouseMove(100, 100);
  await page.mouseMove(101, 100);
  await waitForFrames(page, 10);
  assert.ok(await page.evaluate(kRunning), 'a move of one pixel closed the saver');
  await page.mouseMove(103, 102);
  await page.waitFor(kExited, 'the saver to close after a move of 4 pixels');
  assert.strictEqual(await page.evaluate('document.title'), 'talmir: exit 0');
  assert.ok(await page.evaluate(`document.getElementById('ended').hidden === false`));
}

// Every key closes the saver: punctuation, the keypad's, the lock keys, the
// function keys past F12, the Japanese keyboard's own, and one at a place
// the page does not name.
async function key(page, url) {
  const keys = [['a', 'KeyA', 'a'], ['-', 'Minus', '-'], ['+', 'NumpadAdd', '+'],
                ['CapsLock', 'CapsLock'], ['F13', 'F13'], ['\\', 'IntlRo', '\\'],
                ['Convert', 'Convert'], ['Unidentified', '']];
  for (const [name, code, text] of keys) {
    await page.open(url('?autostart'));
    await page.waitFor('window.talmirFrames.length >= 5', 'the animation');
    await page.key(name, code, text);
    await page.waitFor(kExited, 'the saver to close on ' + (code || name));
    assert.strictEqual(await page.evaluate('document.title'), 'talmir: exit 0', code);
  }
}

async function click(page, x, y) {
  for (const type of ['mousePressed', 'mouseReleased'])
    await page.send('Input.dispatchMouseEvent', {type, x, y, button: 'left', clickCount: 1});
}

// The start button: its click makes the page full screen and starts the
// saver, which the click itself does not close; leaving the full screen
// closes it as a key would.
async function fullScreen(page, url) {
  await page.open(url(''));
  const box = await page.evaluate(`(() => {
    const r = document.getElementById('go').getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  })()`);
  await click(page, box[0], box[1]);
  await page.waitFor('window.talmirFrames && window.talmirFrames.length >= 10', 'the animation');
  assert.ok(await page.evaluate('!!document.fullscreenElement'), 'the page is not full screen');
  assert.ok(await page.evaluate(kRunning), 'the start button\'s click closed the saver');
  await page.evaluate('document.exitFullscreen()');
  await page.waitFor(kExited, 'the saver to close on leaving the full screen');
  assert.strictEqual(await page.evaluate('document.title'), 'talmir: exit 0');
}

// The page's trace, one event a line.
function trace(page) {
  return page.evaluate(`(() => {
    try { return Module.FS.readFile('/tmp/trace', {encoding: 'utf8'}); } catch (e) { return ''; }
  })()`);
}

async function waitForTrace(page, pattern, what) {
  const until = Date.now() + 60000;
  for (;;) {
    const m = pattern.exec(await trace(page));
    if (m) return m;
    if (Date.now() > until) throw new Error('timed out waiting for ' + what + '\n' + await trace(page));
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function altKey(page, letter) {
  const code = 'Key' + letter.toUpperCase();
  await page.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key: 'Alt', code: 'AltLeft', modifiers: 1});
  await page.key(letter, code, undefined, 1);
  await page.send('Input.dispatchKeyEvent', {type: 'keyUp', key: 'Alt', code: 'AltLeft'});
}

const kSetPassword = ['key Alt+R', 'key Alt+S', 'type Talmir7', 'key Tab', 'type talmir7',
                      'key Return', 'key Return'];

// What the desktop build writes for the same keys.
function nativeControlIni(work) {
  const windir = path.join(work, 'native');
  fs.mkdirSync(windir);
  const script = path.join(windir, 'script');
  fs.writeFileSync(script, kSetPassword.join('\n') + '\n');
  childProcess.spawnSync(nativeProgram, ['--backend=headless', `--screen=${kWidth}x${kHeight}`,
    '--script=' + script, '--windir=' + windir, '/c'], {stdio: 'ignore'});
  return fs.readFileSync(path.join(windir, 'control.ini'));
}

async function password(server, work) {
  const profile = path.join(work, 'profile');
  await withPage(server, profile, kWidth, kHeight, async (page, url) => {
    await page.open(url('?autostart&args=' + encodeURIComponent('--trace=/tmp/trace /c')));
    await waitForTrace(page, /dialog-show hwnd=\d+ template=2003/, 'the settings dialog');
    await altKey(page, 'r');
    await altKey(page, 's');
    const [, hwnd] = await waitForTrace(page, /dialog-show hwnd=(\d+) template=2000/,
                                        'the change-password dialog');
    await page.type('Talmir7');
    await page.key('Tab', 'Tab');
    await page.type('talmir7');
    await page.key('Enter', 'Enter', '\r');
    await waitForTrace(page, new RegExp(`window-hide hwnd=${hwnd}\\b`), 'the password to be set');
    await page.key('Enter', 'Enter', '\r');
    await page.waitFor(kExited, 'the settings to close');
    const stored = Buffer.from(await page.evaluate(
        `Array.from(Module.FS.readFile('/talmir/control.ini'))`));
    assert.ok(stored.equals(nativeControlIni(work)),
              'control.ini differs from the desktop\'s:\n' + stored.toString('latin1'));
  });
  // A new browser on the same profile: the saver asks for that password.
  await withPage(server, profile, kWidth, kHeight, async (page, url) => {
    await page.open(url('?autostart&args=' + encodeURIComponent('--trace=/tmp/trace /s')));
    await page.waitFor('window.talmirFrames.length >= 5', 'the animation');
    await page.key(' ', 'Space', ' ');
    await waitForTrace(page, /dialog-show hwnd=\d+ template=2001/, 'the password prompt');
    await page.type('wrong');
    await page.key('Enter', 'Enter', '\r');
    await waitForTrace(page, /dialog-show hwnd=\d+ template=2002/, 'the wrong-password notice');
    assert.ok(await page.evaluate(kRunning), 'the saver ended on a wrong password');
  });
}

(async () => {
  const work = temporaryDirectory('talmir-browser-');
  const server = await serve(path.resolve(webBuild));
  try {
    const pageCases = {animation, mouse, key, 'full-screen': fullScreen};
    if (pageCases[testCase]) {
      await withPage(server, path.join(work, 'profile'), kWidth, kHeight,
                     (page, url) => pageCases[testCase](page, url, work));
    } else if (testCase === 'password') {
      await password(server, work);
    } else {
      throw new Error('no such case: ' + testCase);
    }
    console.log(testCase + ': passed');
  } finally {
    await server.close();
  }
})().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
