'use strict';
// The page's CPU at a viewport of WIDTH x HEIGHT in headless Chromium: the
// scheduler's run time (/proc/PID/task/*/schedstat) of the browser's
// processes over SECONDS, by process type, with the saver running and, in
// the same run as its floor, with the page's start prompt alone. Also the
// size of the .wasm.
//
// usage: node bench/web_page_bench.js WEB_BUILD_DIR [WIDTH HEIGHT SECONDS]
const fs = require('fs');
const path = require('path');
const {serve, temporaryDirectory, withPage} = require('../tests/web/devtools');

const [webBuild, width = '1920', height = '1080', seconds = '10'] = process.argv.slice(2);

// Every process below `root`, with its type (--type=renderer, gpu-process, ...).
function tree(root) {
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch (e) {}
  }
  const all = [];
  const visit = (pid) => {
    let type = 'browser';
    try {
      const m = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
      if (m) type = m[1];
    } catch (e) {}
    all.push({pid, type});
    for (const child of children.get(pid) || []) visit(child);
  };
  visit(root);
  return all;
}

// Nanoseconds on the CPU by process type.
function runTime(root) {
  const byType = {};
  for (const {pid, type} of tree(root)) {
    let ns = 0;
    try {
      for (const task of fs.readdirSync(`/proc/${pid}/task`))
        ns += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
    } catch (e) {}
    byType[type] = (byType[type] || 0) + ns;
  }
  return byType;
}

async function measure(page, pid) {
  const before = runTime(pid);
  const start = process.hrtime.bigint();
  const frames0 = await page.evaluate('window.talmirFrames ? window.talmirFrames.length : 0');
  await new Promise((resolve) => setTimeout(resolve, Number(seconds) * 1000));
  const after = runTime(pid);
  const frames = await page.evaluate('window.talmirFrames ? window.talmirFrames.length : 0');
  const wall = Number(process.hrtime.bigint() - start);
  const shares = {};
  for (const type of Object.keys(after))
    shares[type] = (100 * (after[type] - (before[type] || 0)) / wall).toFixed(2) + ' %';
  return {shares, framesPerSecond: ((frames - frames0) / (wall / 1e9)).toFixed(1)};
}

(async () => {
  const wasm = fs.statSync(path.join(webBuild, 'talmir.wasm')).size;
  const js = fs.statSync(path.join(webBuild, 'talmir.js')).size;
  console.log(`talmir.wasm: ${wasm} bytes, talmir.js: ${js} bytes`);
  const server = await serve(path.resolve(webBuild));
  try {
    await withPage(server, temporaryDirectory('talmir-bench-'), Number(width), Number(height),
                   async (page, url, browser) => {
      // The viewport itself at the size, whatever the window's frame takes.
      await page.send('Emulation.setDeviceMetricsOverride', {width: Number(width),
        height: Number(height), deviceScaleFactor: 1, mobile: false});
      await page.open(url(''));
      await new Promise((resolve) => setTimeout(resolve, 2000));
      console.log(`the start prompt alone, ${seconds} s:`,
                  JSON.stringify(await measure(page, browser.child.pid)));
      await page.open(url('?autostart'));
      await page.waitFor('window.talmirFrames.length >= 40', 'the animation');
      const size = await page.evaluate('[screen.width, screen.height, innerWidth, innerHeight]');
      console.log(`the saver at ${size[2]} x ${size[3]}, ${seconds} s:`,
                  JSON.stringify(await measure(page, browser.child.pid)));
    });
  } finally {
    await server.close();
  }
})().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
