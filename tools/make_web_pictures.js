// Takes the README's pictures of the web build in headless Chromium (make web first): the game
// as installed on a phone with a notch and a home bar (390x844, their safe-area insets emulated),
// in a race, and on a wide screen with the level's sky beside the column (1280x800).
// Run from the repository: node tools/make_web_pictures.js
'use strict';
const path = require('path');
const {servePage, launchChromium, kPhone} = require('../tests/web/web_support');

const kRoot = path.resolve(__dirname, '..');
const kWebBuild = path.resolve(kRoot, process.env.WEB_BUILD || 'build-web');
const kRepeatable = '?seed=1&frame-dt=0.0166667';

async function firstFrames(page, count) {
  await page.waitForFunction((n) => window.Module && Module.overheatFrames >= n, count);
}

async function main() {
  const server = await servePage(kWebBuild);
  const browser = await launchChromium();
  try {
    const phone = await browser.newContext(kPhone);
    const page = await phone.newPage();
    const client = await phone.newCDPSession(page);
    await client.send(
        'Emulation.setSafeAreaInsetsOverride', {insets: {top: 47, right: 0, bottom: 34, left: 0}});
    await page.goto(server.url + kRepeatable);
    await firstFrames(page, 30);
    const docs = path.join(kRoot, 'docs');
    await page.touchscreen.tap(195, 450);  // "tap to start"
    // A finger held down: the jetpack flies the player up the course.
    const finger = [{x: 195, y: 600, id: 0}];
    await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: finger});
    const started = await page.evaluate(() => Module.overheatFrames);
    await firstFrames(page, started + 70);
    await page.screenshot({path: path.join(docs, 'web-installed-390x844.png')});
    await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    console.log('wrote docs/web-installed-390x844.png');

    const wide = await browser.newContext({viewport: {width: 1280, height: 800}});
    const desk = await wide.newPage();
    await desk.goto(server.url + kRepeatable + '&max-frames=12');
    await desk.waitForFunction(() => window.Module && Module.overheatStatus !== undefined);
    await desk.screenshot({path: path.join(docs, 'web-wide-1280x800.png')});
    console.log('wrote docs/web-wide-1280x800.png');
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
