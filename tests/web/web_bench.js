// The web build's size and speed in headless Chromium on a 390x844 touch screen:
//   bench web.wasm_kb          the WebAssembly file (and gzip-compressed, as servers send it)
//   bench web.first_frame_ms   from the page's navigation to the game's first frame
//   bench web.fps              frames per second on the start screen
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {servePage, launchChromium, kPhone} = require('./web_support');

const kWebBuild = path.resolve(__dirname, '../..', process.env.WEB_BUILD || 'build-web');
const kFpsSeconds = 5;

async function main() {
  const wasm = fs.readFileSync(path.join(kWebBuild, 'index.wasm'));
  console.log(`bench web.wasm_kb ${(wasm.length / 1024).toFixed(0)} KiB`);
  console.log(
      `bench web.wasm_gzip_kb ${(zlib.gzipSync(wasm, {level: 9}).length / 1024).toFixed(0)} KiB`);

  const server = await servePage(kWebBuild);
  const browser = await launchChromium();
  try {
    const context = await browser.newContext(kPhone);
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(
        () => window.Module && Module.overheatFirstFrameAt !== undefined, null, {timeout: 60000});
    const firstFrame = await page.evaluate(() => Module.overheatFirstFrameAt);
    console.log(`bench web.first_frame_ms ${firstFrame.toFixed(0)} ms`);

    await page.waitForTimeout(1000);  // past the first frames' shader and texture work
    const counted = await page.evaluate(async (seconds) => {
      const from = Module.overheatFrames;
      const start = performance.now();
      await new Promise((done) => setTimeout(done, seconds * 1000));
      return (Module.overheatFrames - from) / ((performance.now() - start) / 1000);
    }, kFpsSeconds);
    console.log(`bench web.fps ${counted.toFixed(1)} frames/s`);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
