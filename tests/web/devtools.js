'use strict';
// What the browser tests need and nothing more: a static file server on
// 127.0.0.1, headless Chromium started on a profile directory, and a client
// of its DevTools protocol over a WebSocket of our own (node has none
// without a flag in every version the project runs on).

const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// Serves the files of `root`; resolves to {port, close}.
function serve(root) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    const inside = file === root || file.startsWith(root + path.sep);
    const target = inside && fs.existsSync(file) && fs.statSync(file).isDirectory()
      ? path.join(file, 'index.html') : file;
    if (!inside || !fs.existsSync(target)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(target)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(target).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      port: server.address().port,
      close: () => new Promise((done) => server.close(done)),
    }));
  });
}

// --- A WebSocket client: text frames, masked, as the protocol asks of clients.

function connectSocket(url) {
  return new Promise((resolve, reject) => {
    const key = crypto.randomBytes(16).toString('base64');
    const request = http.request(url.replace(/^ws:/, 'http:'), {
      headers: {
        Connection: 'Upgrade', Upgrade: 'websocket',
        'Sec-WebSocket-Key': key, 'Sec-WebSocket-Version': '13',
      },
    });
    request.on('error', reject);
    request.on('response', (r) => reject(new Error('no WebSocket upgrade: ' + r.statusCode)));
    request.on('upgrade', (response, socket, head) => {
      const socketObject = new Socket(socket);
      if (head.length) socketObject.received(head);
      resolve(socketObject);
    });
    request.end();
  });
}

class Socket {
  constructor(socket) {
    this.socket = socket;
    this.buffer = Buffer.alloc(0);
    this.fragments = [];
    this.onmessage = () => {};
    this.onclose = () => {};
    socket.on('data', (data) => this.received(data));
    socket.on('close', () => this.onclose());
    socket.on('error', () => {});
  }

  send(text) {
    const payload = Buffer.from(text, 'utf8');
    const mask = crypto.randomBytes(4);
    let header;
    if (payload.length < 126) {
      header = Buffer.from([0x81, 0x80 | payload.length]);
    } else if (payload.length < 65536) {
      header = Buffer.alloc(4);
      header[0] = 0x81;
      header[1] = 0x80 | 126;
      header.writeUInt16BE(payload.length, 2);
    } else {
      header = Buffer.alloc(10);
      header[0] = 0x81;
      header[1] = 0x80 | 127;
      header.writeBigUInt64BE(BigInt(payload.length), 2);
    }
    for (let i = 0; i < payload.length; i++) payload[i] ^= mask[i & 3];
    this.socket.write(Buffer.concat([header, mask, payload]));
  }

  frame(opcode, payload) {
    const header = Buffer.from([0x80 | opcode, 0x80 | payload.length]);
    const mask = crypto.randomBytes(4);
    const masked = Buffer.from(payload);
    for (let i = 0; i < masked.length; i++) masked[i] ^= mask[i & 3];
    this.socket.write(Buffer.concat([header, mask, masked]));
  }

  received(data) {
    this.buffer = Buffer.concat([this.buffer, data]);
    for (;;) {
      if (this.buffer.length < 2) return;
      const fin = (this.buffer[0] & 0x80) !== 0;
      const opcode = this.buffer[0] & 0x0F;
      let length = this.buffer[1] & 0x7F;
      let at = 2;
      if (length === 126) {
        if (this.buffer.length < 4) return;
        length = this.buffer.readUInt16BE(2);
        at = 4;
      } else if (length === 127) {
        if (this.buffer.length < 10) return;
        length = Number(this.buffer.readBigUInt64BE(2));
        at = 10;
      }
      if (this.buffer.length < at + length) return;
      const payload = this.buffer.subarray(at, at + length);
      this.buffer = this.buffer.subarray(at + length);
      if (opcode === 0x8) {
        this.socket.end();
        return;
      }
      if (opcode === 0x9) {
        this.frame(0xA, payload);
        continue;
      }
      if (opcode === 0x1 || opcode === 0x0) {
        this.fragments.push(Buffer.from(payload));
        if (fin) {
          const text = Buffer.concat(this.fragments).toString('utf8');
          this.fragments = [];
          this.onmessage(text);
        }
      }
    }
  }

  close() {
    this.socket.destroy();
  }
}

// --- Chromium and its protocol.

class Browser {
  // Starts headless Chromium on `profile` (made if missing) with a viewport
  // of width x height.
  static async launch(profile, width, height) {
    fs.mkdirSync(profile, {recursive: true});
    const args = [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--remote-debugging-port=0', '--user-data-dir=' + profile,
      `--window-size=${width},${height}`, 'about:blank',
    ];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const child = childProcess.spawn(process.env.TALMIR_CHROMIUM || 'chromium', args,
                                     {stdio: ['ignore', 'ignore', 'pipe']});
    const url = await new Promise((resolve, reject) => {
      let text = '';
      const timer = setTimeout(() => reject(new Error('Chromium did not start:\n' + text)), 60000);
      child.stderr.on('data', (data) => {
        text += data;
        const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
        if (m) {
          clearTimeout(timer);
          resolve(m[1]);
        }
      });
      child.on('exit', (code) => reject(new Error('Chromium ended (' + code + '):\n' + text)));
    });
    const browser = new Browser(child, await connectSocket(url));
    return browser;
  }

  constructor(child, socket) {
    this.child = child;
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    socket.onmessage = (text) => {
      const message = JSON.parse(text);
      if (message.id && this.pending.has(message.id)) {
        const {resolve, reject} = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(JSON.stringify(message.error)));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    };
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject});
      this.socket.send(JSON.stringify(message));
    });
  }

  // The first page target, attached.
  async page() {
    const {targetInfos} = await this.send('Target.getTargets');
    const target = targetInfos.find((t) => t.type === 'page');
    const {sessionId} = await this.send('Target.attachToTarget',
                                        {targetId: target.targetId, flatten: true});
    const page = new Page(this, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }

  async close() {
    const ended = new Promise((resolve) => this.child.once('exit', resolve));
    try {
      await this.send('Browser.close');
    } catch (e) {
      this.child.kill();
    }
    await ended;
    this.socket.close();
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate',
                              {expression, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) throw new Error(expression + ': ' + JSON.stringify(r.exceptionDetails));
    return r.result.value;
  }

  // Loads `url` and waits until its document has loaded.
  async open(url) {
    await this.send('Page.navigate', {url});
    await this.waitFor('document.readyState === "complete" && location.href === ' +
                       JSON.stringify(url), 'the page ' + url + ' to load');
  }

  // Waits until `expression` is true in the page; `what` says what was
  // waited for when it never is.
  async waitFor(expression, what, timeoutMs = 60000) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      if (await this.evaluate('!!(' + expression + ')')) return;
      if (Date.now() > until) throw new Error('timed out waiting for ' + what);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  async key(key, code, text, modifiers = 0) {
    const base = {key, code, modifiers, windowsVirtualKeyCode: 0};
    await this.send('Input.dispatchKeyEvent',
                    Object.assign({type: text ? 'keyDown' : 'rawKeyDown', text}, base));
    await this.send('Input.dispatchKeyEvent', Object.assign({type: 'keyUp'}, base));
  }

  async type(text) {
    for (const c of text) {
      const upper = c.toUpperCase();
      const code = /[a-z]/i.test(c) ? 'Key' + upper : /[0-9]/.test(c) ? 'Digit' + c : '';
      await this.key(c, code, c, c !== c.toLowerCase() ? 8 : 0);
    }
  }

  async mouseMove(x, y) {
    await this.send('Input.dispatchMouseEvent', {type: 'mouseMoved', x, y});
  }
}

// --- The page under test.

// Frames are the canvas updates of one task: every present of the changed
// areas of one frame comes at once. A document given this keeps their times
// in window.talmirFrames.
const kFrameRecorder = `
  window.talmirFrames = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    const now = performance.now();
    const frames = window.talmirFrames;
    if (!frames.length || now - frames[frames.length - 1] > 10) frames.push(now);
    return put.apply(this, arguments);
  };`;

// Runs `body(page, url, browser)` in headless Chromium on `profile` with a
// viewport of width x height, its documents recording frames; `url(query)`
// is the address of the page `server` serves. The browser ends after.
async function withPage(server, profile, width, height, body) {
  const browser = await Browser.launch(profile, width, height);
  try {
    const page = await browser.page();
    await page.send('Page.addScriptToEvaluateOnNewDocument', {source: kFrameRecorder});
    await body(page, (query) => `http://127.0.0.1:${server.port}/index.html${query}`, browser);
  } finally {
    await browser.close();
  }
}

// A profile directory of its own, removed when the process ends.
function temporaryDirectory(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  if (!process.env.TALMIR_KEEP) process.on('exit', () => fs.rmSync(dir, {recursive: true, force: true}));
  return dir;
}

module.exports = {serve, Browser, temporaryDirectory, withPage};
