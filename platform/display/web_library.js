// The page's side of the web backend (display/web.cpp): the canvas, the
// page's input queued for the program, and the wait that suspends the
// program until input comes or its time is up.

mergeInto(LibraryManager.library, {
  $talmirPage: {
    canvas: null,
    context: null,
    queue: [],
    wake: null,      // resumes the waiting program
    timer: null,
    fullScreen: false,
    // The virtual-key codes of the places of the page's keys
    // (KeyboardEvent.code), as the program gives them (talmir_web_key_place).
    keys: Object.create(null),
    modifiers: function (e) {
      return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
    },
    // kind, vk, character, x, y, button, modifiers (see web.cpp's PageEvent)
    post: function (kind, vk, character, x, y, button, modifiers) {
      if (talmirPage.queue.length >= 1024) return;  // a program that no longer reads
      talmirPage.queue.push([kind, vk, character, x, y, button, modifiers]);
      talmirPage.resume();
    },
    resume: function () {
      if (talmirPage.timer !== null) clearTimeout(talmirPage.timer);
      talmirPage.timer = null;
      var wake = talmirPage.wake;
      talmirPage.wake = null;
      if (wake) wake();
    },
    position: function (e) {
      var r = talmirPage.canvas.getBoundingClientRect();
      var sx = talmirPage.canvas.width / (r.width || 1);
      var sy = talmirPage.canvas.height / (r.height || 1);
      return [Math.floor((e.clientX - r.left) * sx), Math.floor((e.clientY - r.top) * sy)];
    },
    listen: function () {
      var page = talmirPage;
      var canvas = page.canvas;
      window.addEventListener('keydown', function (e) {
        e.preventDefault();
        var ch = 0;
        if (!e.ctrlKey && !e.altKey && !e.metaKey && !e.isComposing) {
          var c = e.key.codePointAt(0);
          if (c !== undefined && String.fromCodePoint(c).length === e.key.length) ch = c;
        }
        page.post(1, page.keys[e.code] || 0, ch, 0, 0, 0, page.modifiers(e));
      });
      window.addEventListener('keyup', function (e) {
        e.preventDefault();
        page.post(2, page.keys[e.code] || 0, 0, 0, 0, 0, page.modifiers(e));
      });
      window.addEventListener('compositionend', function (e) {
        for (var c of e.data || '') page.post(3, 0, c.codePointAt(0), 0, 0, 0, 0);
      });
      canvas.addEventListener('mousemove', function (e) {
        var p = page.position(e);
        page.post(4, 0, 0, p[0], p[1], 0, 0);
      });
      canvas.addEventListener('mousedown', function (e) {
        e.preventDefault();
        var p = page.position(e);
        page.post(5, 0, 0, p[0], p[1], e.button, page.modifiers(e));
      });
      canvas.addEventListener('mouseup', function (e) {
        var p = page.position(e);
        page.post(6, 0, 0, p[0], p[1], e.button, page.modifiers(e));
      });
      canvas.addEventListener('wheel', function (e) {
        e.preventDefault();
        if (e.deltaX !== 0 || e.deltaY !== 0) page.post(7, 0, 0, 0, 0, 0, page.modifiers(e));
      }, {passive: false});
      canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
      window.addEventListener('blur', function () { page.post(8, 0, 0, 0, 0, 0, 0); });
      window.addEventListener('focus', function () { page.post(9, 0, 0, 0, 0, 0, 0); });
      document.addEventListener('fullscreenchange', function () {
        if (document.fullscreenElement) {
          page.fullScreen = true;
        } else if (page.fullScreen) {
          page.fullScreen = false;
          page.post(10, 0, 0, 0, 0, 0, 0);
        }
      });
    },
  },

  talmir_web_in_page: function () {
    return typeof document !== 'undefined' ? 1 : 0;
  },

  talmir_web_argument_count: function () {
    return arguments_.length;
  },

  talmir_web_argument: function (index) {
    return allocateUTF8(String(arguments_[index]));
  },

  // The screen is the size the program asks for, else the one the page
  // asks for (Module.screenWidth, screenHeight), else the viewport's, one platform pixel a CSS pixel; the browser maps it onto the
  // device's pixels.
  talmir_web_open__deps: ['$talmirPage'],
  talmir_web_open: function (widthOut, heightOut) {
    if (typeof document === 'undefined') return 0;
    var canvas = Module['canvas'] || document.getElementById('screen');
    if (!canvas) return 0;
    var width = HEAP32[widthOut >> 2] || Module['screenWidth'] || window.innerWidth;
    var height = HEAP32[heightOut >> 2] || Module['screenHeight'] || window.innerHeight;
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    talmirPage.canvas = canvas;
    talmirPage.context = canvas.getContext('2d', {alpha: false});
    talmirPage.fullScreen = !!document.fullscreenElement;
    talmirPage.listen();
    canvas.focus();
    HEAP32[widthOut >> 2] = width;
    HEAP32[heightOut >> 2] = height;
    return 1;
  },

  talmir_web_present__deps: ['$talmirPage'],
  talmir_web_present: function (rgba, x, y, width, height) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    talmirPage.context.putImageData(new ImageData(pixels, width, height), x, y);
  },

  talmir_web_wait__deps: ['$talmirPage'],
  talmir_web_wait: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      if (talmirPage.queue.length) {
        wakeUp();
        return;
      }
      talmirPage.wake = wakeUp;
      if (timeoutMs >= 0) talmirPage.timer = setTimeout(talmirPage.resume, timeoutMs);
    });
  },

  talmir_web_next_event__deps: ['$talmirPage'],
  talmir_web_next_event: function (fields) {
    var e = talmirPage.queue.shift();
    if (!e) return 0;
    for (var i = 0; i < 6; i++) HEAP32[(fields >> 2) + i] = e[i + 1];
    return e[0];
  },

  talmir_web_key_place__deps: ['$talmirPage'],
  talmir_web_key_place: function (name, length, vk) {
    talmirPage.keys[UTF8ToString(name, length)] = vk;
  },

  talmir_web_cursor__deps: ['$talmirPage'],
  talmir_web_cursor: function (visible) {
    if (talmirPage.canvas) talmirPage.canvas.style.cursor = visible ? 'default' : 'none';
  },
});
