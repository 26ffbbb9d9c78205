'use strict';
// The README's picture of the page: the saver running in headless Chromium
// at 960 x 540, after its first 60 frames.
//
// usage: node scripts/web_picture.js WEB_BUILD_DIR OUTPUT.png
const fs = require('fs');
const path = require('path');
const {serve, temporaryDirectory, withPage} = require('../tests/web/devtools');

const [webBuild, output] = process.argv.slice(2);
(async () => {
  const server = await serve(path.resolve(webBuild));
  try {
    await withPage(server, temporaryDirectory('talmir-picture-'), 960, 540, async (page, url) => {
      await page.send('Emulation.setDeviceMetricsOverride',
                      {width: 960, height: 540, deviceScaleFactor: 1, mobile: false});
      await page.open(url('?autostart'));
      await page.waitFor('window.talmirFrames.length >= 60', 'the animation');
      const {data} = await page.send('Page.captureScreenshot', {format: 'png'});
      fs.writeFileSync(output, Buffer.from(data, 'base64'));
    });
  } finally {
    await server.close();
  }
})().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
