'use strict';
// The wasm build, run headless in node, draws what the native build draws:
// the same script gives the same snapshots, pixel for pixel, in the saver
// (the animation over time, the unlock prompt and the wrong-password notice)
// and in configuration mode (its dialogs).
//
// usage: node snapshots_test.js NATIVE_TALMIR WEB_BUILD_DIR
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {readPng} = require('./png');
const {temporaryDirectory} = require('./devtools');

const [nativeProgram, webBuild] = process.argv.slice(2);
const nodeProgram = path.join(webBuild, 'talmir-node.js');
if (!fs.existsSync(nodeProgram)) {
  console.log('SKIP: the web build is missing (' + nodeProgram + '); scripts/web.sh builds it');
  process.exit(77);
}

// The stored form of the password "k9!", protection on (code page 932 section and key).
const kProtected = Buffer.from(
  '[Screen Saver.DUZIRIZ]\r\nPWProtected=1\r\n' +
  '[\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x20\x83\x5a\x81\x5b\x83\x6f\x81\x5b]\r\n' +
  '\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68=h#R\r\n', 'latin1');

const kCases = [
  {name: 'animation', argument: '/s', script: ['wait 400', 'snap', 'wait 2100', 'snap', 'wait 9500', 'snap']},
  {name: 'unlock', argument: '/s', ini: kProtected,
   script: ['wait 4000', 'key Space', 'wait 600', 'snap', 'type secret', 'key Return', 'wait 300', 'snap']},
  {name: 'settings', argument: '/c', script: ['wait 500', 'snap', 'key Alt+S', 'wait 300', 'snap']},
];

function run(program, viaNode, windir, script, argument) {
  const args = ['--backend=headless', '--screen=640x480', '--tick=0', '--script=' + script,
                '--windir=' + windir, argument];
  const command = viaNode ? process.execPath : program;
  const words = viaNode ? ['--no-experimental-fetch', program, ...args] : args;
  return childProcess.spawnSync(command, words, {encoding: 'utf8'});
}

const work = temporaryDirectory('talmir-snapshots-');
for (const c of kCases) {
  const pictures = {};
  const statuses = {};
  for (const [kind, program, viaNode] of [['native', nativeProgram, false], ['wasm', nodeProgram, true]]) {
    const windir = path.join(work, c.name + '-' + kind);
    fs.mkdirSync(windir);
    if (c.ini) fs.writeFileSync(path.join(windir, 'control.ini'), c.ini);
    let n = 0;
    const lines = c.script.map((line) => line === 'snap' ? `snapshot ${windir}/${n++}.png` : line);
    const script = path.join(windir, 'script');
    fs.writeFileSync(script, lines.join('\n') + '\n');
    const r = run(program, viaNode, windir, script, c.argument);
    assert.ok(r.status !== null && r.status !== 2, `${c.name}, ${kind}: ${r.status}\n${r.stderr}`);
    statuses[kind] = r.status;
    pictures[kind] = [...Array(n).keys()].map((i) => readPng(path.join(windir, i + '.png')));
  }
  assert.strictEqual(statuses.wasm, statuses.native, `${c.name}: the runs ended differently`);
  pictures.native.forEach((expected, i) => {
    const got = pictures.wasm[i];
    assert.deepStrictEqual([got.width, got.height], [expected.width, expected.height]);
    assert.ok(got.rgb.equals(expected.rgb), `${c.name}: snapshot ${i} differs from the native one`);
  });
  console.log(`${c.name}: ${pictures.native.length} snapshots equal`);
}
