// Drives the web build in headless Chromium on a 390x844 touch screen and compares it with the
// native build: `node tests/web/web_test.js [NAME...]` (run by `make test-web`, which builds both).
// Each case opens the page fresh; the native program runs under xvfb-run.
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawnSync} = require('child_process');
const {servePage, launchChromium, launchChromiumWithProfile, kPhone} = require('./web_support');

const kRoot = path.resolve(__dirname, '../..');
const kWebBuild = path.resolve(kRoot, process.env.WEB_BUILD || 'build-web');
const kNative = path.resolve(kRoot, process.env.BUILD || 'build', 'overheat');
// A fixed seed and frame time make a run repeatable, in the page as natively.
const kRepeatable = {
  seed: '1',
  'frame-dt': '0.0166667'
};
const kWork = fs.mkdtempSync(path.join(os.tmpdir(), 'overheat-web-'));

function query(options) {
  const params = new URLSearchParams();
  for (const [name, value] of Object.entries(options)) params.append(name, value);
  return '?' + params.toString();
}

// Runs the native program with `options` (as in the page's address); returns
// {status, stderr}.
function runNative(options, {headless = false} = {}) {
  const args = [];
  for (const [name, value] of Object.entries(options)) {
    args.push('--' + name);
    if (value !== '') args.push(value);  // a switch, as in the page's address
  }
  if (headless) args.push('--headless');
  // A display number apart from those of the native tests, which may run at the same time.
  const command = headless ? [kNative, ...args] : ['xvfb-run', '-a', '-n', '180', kNative, ...args];
  const run =
      spawnSync(command[0], command.slice(1), {cwd: kRoot, encoding: 'utf8', timeout: 120000});
  return {status: run.status, stderr: run.stderr || ''};
}

class Game {
  constructor(browser, server) {
    this.browser = browser;
    this.server = server;
    // What the game said of a text its fonts cannot draw, on any of its pages: the web build's
    // fonts hold only the glyphs the game's texts use (tools/web_fonts.py).
    this.missingGlyphs = [];
  }

  // A fresh phone with its own storage. `beforeLoad` runs in the page before any of its scripts;
  // `prepare(page)` before the page is opened (to emulate a device's traits); `device` is the
  // phone unless given.
  async open(options, {files = {}, beforeLoad = null, prepare = null, device = kPhone} = {}) {
    this.context = await this.browser.newContext(device);
    const page = await this.context.newPage();
    this.watch(page);
    // Files the run needs, put in place once the saves are read and before main starts; a file
    // already there (a save kept from the last visit) stays.
    const bytes = {};
    for (const [name, content] of Object.entries(files)) bytes[name] = Array.from(content);
    await page.addInitScript((given) => {
      window.overheatBeforeStart = (FS) => {
        for (const [name, content] of Object.entries(given)) {
          if (FS.analyzePath(name).exists) continue;
          FS.mkdirTree(name.substring(0, name.lastIndexOf('/')) || '/');
          FS.writeFile(name, new Uint8Array(content));
        }
      };
    }, bytes);
    if (beforeLoad) await page.addInitScript(beforeLoad);
    if (prepare) await prepare(page);
    await page.goto(this.server.url + query(options));
    return page;
  }

  // Makes `page` the one the waits and reads below look at, and keeps its log.
  watch(page) {
    this.page = page;
    this.log = [];
    page.on('console', (message) => {
      this.log.push(message.text());
      if (message.text().includes(' has no glyph for ')) this.missingGlyphs.push(message.text());
    });
    page.on('pageerror', (error) => this.log.push('page error: ' + error.message));
  }

  async waitFrames(count) {
    await this.page.waitForFunction(
        (n) => window.Module && Module.overheatFrames >= n, count, {timeout: 60000});
  }

  async waitExit() {
    await this.page.waitForFunction(
        () => window.Module && Module.overheatStatus !== undefined, null, {timeout: 120000});
    return this.page.evaluate(() => Module.overheatStatus);
  }

  async readFile(name) {
    return Buffer.from(await this.page.evaluate((n) => Array.from(FS.readFile(n)), name));
  }

  async close() {
    if (this.context) await this.context.close();
    this.context = null;
  }
}

// How far two PNGs of the same size are apart: the mean difference of the colour channels
// (0..255) and the share of pixels where some channel differs by more than 48.
async function compareImages(browser, first, second) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ([a, b]) => {
      const pixels = async (base64) => {
        const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
        const bitmap = await createImageBitmap(blob);
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const x = await pixels(a);
      const y = await pixels(b);
      if (x.width !== y.width || x.height !== y.height)
        return {size: `${x.width}x${x.height} against ${y.width}x${y.height}`};
      let sum = 0;
      let far = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        let most = 0;
        for (let c = 0; c < 3; ++c) {
          const d = Math.abs(x.data[i + c] - y.data[i + c]);
          sum += d;
          most = Math.max(most, d);
        }
        if (most > 48) ++far;
      }
      const count = x.width * x.height;
      return {mean: sum / (count * 3), farShare: far / count};
    }, [first.toString('base64'), second.toString('base64')]);
  } finally {
    await page.close();
  }
}

// The report without what belongs to the device rather than to the run: the shell, and which
// sound device played (a browser always has WebAudio; a test machine may have no sound card).
function runReport(text) {
  const report = JSON.parse(text);
  delete report.platform;
  if (report.audio) delete report.audio.backend;
  return report;
}

// The figures of a report that the ragdolls' flights make: WebAssembly's and the desktop's maths
// differ in their last bits, which the ragdolls magnify, so that these are near the native ones
// but not equal to them. Each is taken out of `report` and returned by its section and name.
function takeFlightFigures(report) {
  const flight = {};
  const take = (section, name) => {
    if (!report[section] || !(name in report[section])) return;
    flight[section + '.' + name] = report[section][name];
    delete report[section][name];
  };
  for (const name of Object.keys(report.game || {}))
    if (name === 'hipTravel' || name === 'spineMeanTilt' || /^bot[A-Z]/.test(name))
      take('game', name);
  for (const name of ['collision_entries', 'contacts', 'max_joint_stretch']) take('physics', name);
  // A limb at the edge of the view is drawn in one build and culled in the other; a knock in one
  // flight and not the other leaves sparks.
  for (const name of ['culled', 'mesh_instances', 'draw_calls', 'particles']) take('render', name);
  return flight;
}

// The browser's rhythms of the six haptic patterns (engine/services/web/web_haptics.cpp).
const kSuccessRhythm = [35, 60, 70];
const kRhythms = [[12], kSuccessRhythm, [50, 50, 50, 50, 50], [140, 90, 220], [40], [22]];

// Keeps each call of the vibration call in window.overheatVibrations, then makes it.
function recordVibrations() {
  window.overheatVibrations = [];
  const vibrate = navigator.vibrate.bind(navigator);
  navigator.vibrate = (pattern) => {
    window.overheatVibrations.push(pattern);
    return vibrate(pattern);
  };
}

const cases = {
  // The start screen as the phone shows it, against the native build's frame of the same run,
  // taken while the player still stands: once the ragdoll falls, the last bits in which
  // WebAssembly's and the desktop's maths differ show in its pose.
  async 'start screen draws as natively'(browser, game) {
    const run = {...kRepeatable, 'max-frames': '12'};
    const nativePng = path.join(kWork, 'start-native.png');
    const native = runNative({
      ...run,
      width: String(kPhone.viewport.width),
      height: String(kPhone.viewport.height),
      screenshot: nativePng,
      'data-dir': path.join(kWork, 'start-data')
    });
    assert.strictEqual(native.status, 0, native.stderr);
    await game.open(run);
    assert.strictEqual(await game.waitExit(), 0, game.log.join('\n'));
    const shown = await game.page.screenshot();
    fs.writeFileSync(path.join(kWork, 'start-web.png'), shown);
    const difference = await compareImages(browser, shown, fs.readFileSync(nativePng));
    assert.ok(
        !difference.size, 'the page and the native window differ in size: ' + difference.size);
    assert.ok(
        difference.mean < 2 && difference.farShare < 0.01,
        `the page's start screen is not the native one: ${JSON.stringify(difference)} ` +
            `(images in ${kWork})`);
  },

  // Touches recorded in the page, played back in the page and natively, give one report.
  async 'a recorded touch session replays as natively'(browser, game) {
    const recording = '/tmp/session.rec';
    await game.open({...kRepeatable, 'max-frames': '360', record: recording});
    await game.waitFrames(30);
    await game.page.touchscreen.tap(195, 450);  // the start screen's "tap to start"
    await game.waitFrames(90);
    // A drag across the track: press, moves and release as a finger makes them.
    const client = await game.context.newCDPSession(game.page);
    const point = (x, y) => ({x, y, id: 0});
    await client.send(
        'Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point(120, 600)]});
    for (let x = 140; x <= 300; x += 20) {
      await game.page.waitForTimeout(20);
      await client.send(
          'Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [point(x, 600)]});
    }
    await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    assert.strictEqual(await game.waitExit(), 0, game.log.join('\n'));
    const session = await game.readFile(recording);
    const lines = session.toString().trim().split('\n');
    assert.ok(
        lines.some((l) => / touch-down 0 /.test(l)) && lines.some((l) => / touch-up 0 /.test(l)),
        'the recording holds no touches:\n' + session);
    await game.close();

    const local = path.join(kWork, 'session.rec');
    fs.writeFileSync(local, session);
    const replay = {...kRepeatable, 'max-frames': '360'};
    const nativeReport = path.join(kWork, 'replay-native.json');
    const native = runNative({
      ...replay,
      width: String(kPhone.viewport.width),
      height: String(kPhone.viewport.height),
      replay: local,
      report: nativeReport,
      'data-dir': path.join(kWork, 'replay-data')
    });
    assert.strictEqual(native.status, 0, native.stderr);

    await game.open(
        {...replay, replay: recording, report: '/tmp/report.json'},
        {files: {[recording]: session}});
    assert.strictEqual(await game.waitExit(), 0, game.log.join('\n'));
    const webReport = (await game.readFile('/tmp/report.json')).toString();
    fs.writeFileSync(path.join(kWork, 'replay-web.json'), webReport);
    const web = runReport(webReport);
    const desktop = runReport(fs.readFileSync(nativeReport, 'utf8'));
    const webFlight = takeFlightFigures(web);
    const desktopFlight = takeFlightFigures(desktop);
    assert.deepStrictEqual(web, desktop);
    assert.deepStrictEqual(Object.keys(webFlight).sort(), Object.keys(desktopFlight).sort());
    const flown = Object.keys(webFlight).filter((n) => /^game\./.test(n));
    for (const name of flown)
      assert.ok(
          Math.abs(webFlight[name] - desktopFlight[name]) <=
              0.1 * Math.abs(desktopFlight[name]) + 0.5,
          `${name} is ${webFlight[name]} in the page, ${desktopFlight[name]} natively`);
    const shown = (flight) => flight['render.culled'] + flight['render.mesh_instances'];
    assert.strictEqual(shown(webFlight), shown(desktopFlight), 'the same meshes were in the scene');
    for (const name of ['render.culled', 'render.draw_calls'])
      assert.ok(
          Math.abs(webFlight[name] - desktopFlight[name]) <= 3,
          `${name} is ${webFlight[name]} in the page, ${desktopFlight[name]} natively`);
  },

  // The race sample flies the armored player and the bots through the course to the cannon's
  // win by itself, and the page plays it there too. The flights are not the native ones to the
  // last digit (the ragdolls magnify the last bit in which WebAssembly's and the desktop's maths
  // differ), so the run's outcome is compared, not its numbers.
  async 'the race sample plays to its win'(browser, game) {
    const run = {...kRepeatable, scene: 'assets/samples/race.json', 'max-frames': '3000'};
    const nativeReport = path.join(kWork, 'race-native.json');
    const native = runNative(
        {...run, 'until-result': '', report: nativeReport, 'data-dir': path.join(kWork, 'race')},
        {headless: true});
    assert.strictEqual(native.status, 0, native.stderr);
    await game.open(
        {...run, 'frames-per-paint': '20', 'until-result': '', report: '/tmp/report.json'},
        {beforeLoad: recordVibrations});
    assert.strictEqual(await game.waitExit(), 0, game.log.join('\n'));
    const webReport = (await game.readFile('/tmp/report.json')).toString();
    fs.writeFileSync(path.join(kWork, 'race-web.json'), webReport);
    // Every haptic pattern the game asked for reached the browser's vibration call as its
    // rhythm; the win's success pattern came last.
    const vibrations = await game.page.evaluate(() => window.overheatVibrations);
    const asked = JSON.parse(webReport).services.haptic_requests;
    assert.ok(asked > 1, 'the race asked for no haptics: ' + webReport);
    assert.strictEqual(vibrations.length, asked, JSON.stringify(vibrations));
    for (const rhythm of vibrations)
      assert.ok(
          kRhythms.some((known) => JSON.stringify(known) === JSON.stringify(rhythm)),
          'not a haptic pattern: ' + JSON.stringify(rhythm));
    assert.deepStrictEqual(vibrations[vibrations.length - 1], kSuccessRhythm);
    const web = JSON.parse(webReport).game;
    const desktop = JSON.parse(fs.readFileSync(nativeReport, 'utf8')).game;
    assert.strictEqual(desktop.state, 'Win', 'the native race did not end in a win');
    const outcome = (g) => ({
      state: g.state,
      finished: g.finished,
      wallHit: g.multiplierWallHit,
      keys: Object.keys(g).sort()
    });
    assert.deepStrictEqual(outcome(web), outcome(desktop), JSON.stringify(web));
    assert.ok(
        JSON.parse(webReport).run.frames < 3000,
        'the page ran to its frame limit instead of ending at the result');
  },

  // The game as a player opens it: the main scene's first level, played by the built-in player
  // through the page's input path from the start screen's tap through the race and the cannon's
  // shot to the win. The page paints one frame in twenty, so that the level's minute of play
  // takes seconds even where the browser draws slowly.
  async 'the autoplayer plays the first level to its win'(browser, game) {
    const limit = 6000;
    await game.open({
      ...kRepeatable,
      'frames-per-paint': '20',
      autoplay: '',
      level: '0',
      'until-result': '',
      'max-frames': String(limit),
      report: '/tmp/report.json'
    });
    assert.strictEqual(await game.waitExit(), 0, game.log.join('\n'));
    const text = (await game.readFile('/tmp/report.json')).toString();
    fs.writeFileSync(path.join(kWork, 'level-web.json'), text);
    const report = JSON.parse(text);
    const played = JSON.stringify({game: report.game, autoplay: report.autoplay});
    assert.ok(report.run.frames < limit, 'the level did not end before the frame limit: ' + played);
    assert.strictEqual(report.game.state, 'Win', played);
    assert.strictEqual(report.game.level, 0, 'another level was played: ' + played);
    assert.ok(report.game.finished && report.game.multiplierWallHit, played);
    assert.ok(report.autoplay.armorAtFinish > 0, 'the player reached the finish broken: ' + played);
  },

  // Money saved on the phone buys an upgrade; after a reload both the upgrade and the smaller
  // balance come back from the browser's storage.
  async 'a purchase survives a page reload'(browser, game) {
    const seed = path.join(kWork, 'rich');
    fs.mkdirSync(seed, {recursive: true});
    sqlite(
        path.join(seed, 'settings.db'),
        'CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);' +
            'INSERT INTO settings VALUES(\'Money\', 0, 100);');
    const saves = {'/saves/settings.db': fs.readFileSync(path.join(seed, 'settings.db'))};
    await game.open({}, {files: saves});
    await game.waitFrames(30);
    await game.page.touchscreen.tap(90, 700);  // the offline earnings upgrade, 10$
    await game.waitFrames((await frames(game)) + 10);
    await game.page.evaluate(() => Module.overheatSavesSynced());
    await game.page.reload();
    await game.waitFrames(10);
    const saved = await readSettings(game);
    assert.strictEqual(saved.Upgrade1, 2, 'the upgrade was not kept: ' + JSON.stringify(saved));
    assert.strictEqual(saved.Money, 90, 'the price was not kept: ' + JSON.stringify(saved));
  },

  // A scene file with an unknown component type stops the run with the loader's one message,
  // shown in the page as the native build prints it.
  async 'a bad scene file gives its message in the page'(browser, game) {
    const scene = path.join(kWork, 'bad', 'bad_scene.json');
    fs.mkdirSync(path.dirname(scene), {recursive: true});
    const text = JSON.stringify({objects: [{name: 'Broken', components: [{type: 'NoSuchThing'}]}]});
    fs.writeFileSync(scene, text);
    const native = runNative({scene}, {headless: true});
    assert.strictEqual(native.status, 2, native.stderr);
    const message =
        native.stderr.trim().split('\n').filter((l) => l.includes('bad_scene.json')).pop();
    assert.ok(message, 'the native build named no file: ' + native.stderr);

    await game.open({scene}, {files: {[scene]: Buffer.from(text)}});
    assert.strictEqual(await game.waitExit(), 2, game.log.join('\n'));
    const shown = await game.page.locator('#messages').innerText();
    assert.ok(await game.page.locator('#messages').isVisible(), 'no message is shown');
    assert.ok(
        shown.includes(message.trim()),
        `the page shows\n${shown}\ninstead of the native message\n${message}`);
  },

  // The page hidden (a phone sending the browser to the background) pauses the game and saves;
  // shown again, the game runs on.
  async 'a page hidden and shown again resumes'(browser, game) {
    await game.open({...kRepeatable, 'max-frames': '150', report: '/tmp/report.json'});
    await game.waitFrames(40);
    const setHidden = (hidden) => game.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {value: h, configurable: true});
      Object.defineProperty(
          document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await game.page.evaluate(() => Module.overheatSavesSynced());
    const saved = await readSettings(game);
    assert.ok('LastLogIn' in saved, 'hiding the page saved nothing: ' + JSON.stringify(saved));
    await setHidden(false);
    assert.strictEqual(await game.waitExit(), 0, game.log.join('\n'));
    const report = JSON.parse((await game.readFile('/tmp/report.json')).toString());
    assert.strictEqual(report.platform.pauses, 1);
    assert.strictEqual(report.run.frames, 150, 'the game did not run on after the page came back');
    assert.deepStrictEqual(
        await game.page.evaluate(() => Module.overheatEvents), ['paused', 'resumed']);
  },

  // Hiding the page hands the outbox to the collector through fetch. A batch the collector
  // turned away stays and goes again whole at the next hiding; a taken one is gone for good.
  async 'analytics reach the collector when the page is hidden'(browser, game) {
    const seed = path.join(kWork, 'collecting');
    fs.mkdirSync(seed, {recursive: true});
    sqlite(
        path.join(seed, 'settings.db'),
        'CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);' +
            `INSERT INTO settings VALUES('analytics.url', 2, '${game.server.url}collect');`);
    const collector = game.server.collector;
    collector.posts = [];
    collector.status = 503;
    await game.open(
        {}, {files: {'/saves/settings.db': fs.readFileSync(path.join(seed, 'settings.db'))}});
    await game.waitFrames(30);
    await game.page.touchscreen.tap(195, 450);  // "tap to start": the level_start event
    await game.waitFrames((await frames(game)) + 10);
    const hide = async (hidden) => game.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {value: h, configurable: true});
      Object.defineProperty(
          document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await hide(true);
    await waitUntil(() => collector.posts.length === 1, 'the first hiding sent nothing');
    await game.waitFrames((await frames(game)) + 5);
    assert.ok(await outboxCount(game) > 0, 'a batch the collector refused left the outbox');
    await hide(false);
    collector.status = 200;
    await hide(true);
    await waitUntil(
        () => collector.posts.length === 2,
        'the second hiding sent nothing:\n' + game.log.join('\n'));
    await game.waitFrames((await frames(game)) + 5);
    await game.page.evaluate(() => Module.overheatSavesSynced());
    const [refused, taken] = collector.posts.map((p) => p.body.events);
    assert.ok(taken.some((e) => e.event === 'level_start'), JSON.stringify(taken));
    assert.deepStrictEqual(
        taken.map((e) => e.id), refused.map((e) => e.id),
        'the batch sent again is not the one refused');
    assert.strictEqual(await outboxCount(game), 0, 'the taken batch is still in the outbox');
  },

  // Phones' browsers keep a page's sound off until a gesture; the first touch starts it. The
  // page's WebAudio contexts start suspended here, as a phone's do.
  async 'sound starts with the first touch'(browser, game) {
    const phonePolicy = () => {
      const Made = window.AudioContext;
      window.AudioContext = function(...args) {
        const context = new Made(...args);
        context.suspend();
        return context;
      };
      window.AudioContext.prototype = Made.prototype;
    };
    await game.open({}, {beforeLoad: phonePolicy});
    await game.waitFrames(20);
    const states = () => game.page.evaluate(() => Module.overheatSoundStates());
    assert.deepStrictEqual(await states(), ['suspended'], 'sound played before any touch');
    await game.page.touchscreen.tap(195, 300);
    await game.page
        .waitForFunction(() => Module.overheatSoundStates()[0] === 'running', null, {timeout: 5000})
        .catch(() => {});
    assert.deepStrictEqual(await states(), ['running'], 'the first touch did not start the sound');
  },

  // The browser may take the WebGL context away; the game keeps running and draws again when it
  // comes back.
  async 'a lost WebGL context comes back'(browser, game) {
    await game.open({});
    await game.waitFrames(20);
    await game.page.evaluate(() => {
      window.overheatLoseContext =
          document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.overheatLoseContext.loseContext();
    });
    await game.page.waitForFunction(() => Module.overheatEvents.includes('context-lost'));
    await game.page.evaluate(() => window.overheatLoseContext.restoreContext());
    await game.page.waitForFunction(() => Module.overheatEvents.includes('context-restored'));
    await game.waitFrames((await frames(game)) + 20);
    const shown = await game.page.screenshot();
    const black = await compareImages(browser, shown, await blankLike(browser, shown));
    assert.ok(black.farShare > 0.5, 'nothing is drawn after the context came back');
    assert.ok(
        !game.log.some((l) => /error|abort/i.test(l) && !/favicon|404/.test(l)),
        game.log.join('\n'));
  },

  // The first visit: the loading bar fills as the files come in (the download slowed to a
  // phone's pace); the browser's own check finds the page installable from its manifest; the
  // service worker keeps the whole build. Then, with the network gone, the page opens again and
  // the race sample plays to its reward.
  async 'installable, and after one visit a race plays with no network'(browser, game) {
    game.context =
        await launchChromiumWithProfile(fs.mkdtempSync(path.join(kWork, 'profile-')), kPhone);
    const page = game.context.pages()[0] || await game.context.newPage();
    game.watch(page);
    await page.addInitScript(() => {
      window.overheatBarWidths = [];
      new MutationObserver(() => {
        const bar = document.getElementById('loading-bar');
        const widths = window.overheatBarWidths;
        if (bar && bar.style.width && widths[widths.length - 1] !== bar.style.width)
          widths.push(bar.style.width);
      }).observe(document, {attributes: true, subtree: true, attributeFilter: ['style']});
    });
    const client = await game.context.newCDPSession(page);
    await client.send('Network.enable');
    await client.send(
        'Network.emulateNetworkConditions',
        {offline: false, latency: 20, downloadThroughput: 12 * 1024 * 1024, uploadThroughput: -1});
    await page.goto(game.server.url);
    await game.waitFrames(5);
    const widths = (await page.evaluate(() => window.overheatBarWidths)).map(parseFloat);
    assert.ok(
        widths.length >= 5 && widths[widths.length - 1] === 100 &&
            widths.every((w, i) => i === 0 || w >= widths[i - 1]),
        'the loading bar did not fill step by step: ' + JSON.stringify(widths));
    await client.send(
        'Network.emulateNetworkConditions',
        {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});

    const manifest = await client.send('Page.getAppManifest');
    assert.deepStrictEqual(manifest.errors, [], 'the manifest has errors');
    const installable = await client.send('Page.getInstallabilityErrors');
    assert.deepStrictEqual(
        installable.installabilityErrors, [], 'the browser would not install it');
    const declared = JSON.parse(fs.readFileSync(path.join(kWebBuild, 'manifest.webmanifest')));
    assert.strictEqual(declared.display, 'standalone');
    assert.strictEqual(declared.orientation, 'portrait');
    for (const icon of declared.icons) {
      const png = fs.readFileSync(path.join(kWebBuild, icon.src));
      const size = `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
      assert.strictEqual(size, icon.sizes, `${icon.src} is ${size}`);
    }
    assert.deepStrictEqual(
        declared.icons.map((i) => i.sizes + ' ' + i.purpose).sort(),
        ['192x192 any', '512x512 any', '512x512 maskable']);

    await workerState(page, 'active', 'activated', 'the service worker did not take the build');
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return {names, files: (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1))};
    });
    const built = [
      'index.html', 'index.js', 'index.wasm', 'index.data', 'start.js', 'manifest.webmanifest',
      ...declared.icons.map((i) => i.src)
    ];
    assert.strictEqual(kept.names.length, 1, 'more than one build kept: ' + kept.names);
    for (const file of built) assert.ok(kept.files.includes(file), file + ' is not kept offline');

    game.server.network.off = true;
    try {
      await page.goto(game.server.url + 'index.html' + query({
                        ...kRepeatable,
                        scene: 'assets/samples/race.json',
                        'max-frames': '3000',
                        'frames-per-paint': '20',
                        'until-result': '',
                        report: '/tmp/report.json'
                      }));
      assert.strictEqual(await game.waitExit(), 0, game.log.join('\n'));
    } finally {
      game.server.network.off = false;
    }
    const report = JSON.parse((await game.readFile('/tmp/report.json')).toString());
    assert.strictEqual(report.game.state, 'Win', JSON.stringify(report.game));
    assert.ok(report.game.lastReward > 0, 'no reward: ' + JSON.stringify(report.game));

    // A new build on the server, found while the game runs, waits: the game goes on under the
    // build it started with. The next start (the game's page closed and opened again) plays the
    // new one, which lets the old one go.
    await page.goto(game.server.url);
    await game.waitFrames(5);
    game.server.network.rewrite = (name, body) => name !== '/service-worker.js' ?
        body :
        Buffer.from(
            body.toString().replace(/const kVersion = '[^']*'/, 'const kVersion = \'next\''));
    try {
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await workerState(page, 'waiting', 'installed', 'the new build did not come in');
      const waiting = await page.evaluate(async () => {
        return {
          caches: (await caches.keys()).sort(),
          controlled: !!navigator.serviceWorker.controller
        };
      });
      assert.deepStrictEqual(
          waiting, {caches: ['overheat-next', kept.names[0]].sort(), controlled: true});
      const running = await frames(game);
      await game.waitFrames(running + 10);
      assert.strictEqual(await page.evaluate(() => Module.overheatStatus), undefined);
      await page.close();
      game.watch(await game.context.newPage());
      await game.page.goto(game.server.url);
      await game.waitFrames(5);
      await game.page
          .waitForFunction(
              async () => {
                const names = await caches.keys();
                return names.length === 1 && names[0] === 'overheat-next';
              },
              null, {timeout: 30000, polling: 100})
          .catch(
              async () => assert.fail(
                  'the next start did not take the new build: ' +
                  await game.page.evaluate(() => caches.keys())));
    } finally {
      game.server.network.rewrite = null;
    }
  },

  // A second tab of the game does not start it: it says the game is open elsewhere and leaves
  // the save alone. Its button (pressed by a finger) takes the game over: the first tab stops
  // and says so, the second plays from the first's save, and the first writes nothing after.
  async 'a second tab shows that the game is open elsewhere'(browser, game) {
    const seed = path.join(kWork, 'two-tabs');
    fs.mkdirSync(seed, {recursive: true});
    sqlite(
        path.join(seed, 'settings.db'),
        'CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);' +
            'INSERT INTO settings VALUES(\'Money\', 0, 100);');
    await game.open(
        {}, {files: {'/saves/settings.db': fs.readFileSync(path.join(seed, 'settings.db'))}});
    const first = game.page;
    await game.waitFrames(30);
    await first.touchscreen.tap(90, 700);  // the offline earnings upgrade, 10$
    await game.waitFrames((await frames(game)) + 10);
    await first.evaluate(() => Module.overheatSavesSynced());
    const saved = await storedSave(first, 'settings.db');

    const asked = game.server.network.paths.length;
    const second = await game.context.newPage();
    await second.goto(game.server.url);
    await second.waitForSelector('#notice[data-kind="open-elsewhere"]:not([hidden])');
    await second.waitForTimeout(500);
    assert.ok(
        !(await second.evaluate(() => Module.overheatFrames)), 'the second tab started the game');
    const loaded = game.server.network.paths.slice(asked);
    assert.ok(!loaded.some((p) => /index\.(wasm|data)$/.test(p)), 'it loaded ' + loaded);
    assert.deepStrictEqual(await storedSave(second, 'settings.db'), saved, 'the save changed');

    await second.tap('#notice-button');
    await first.waitForSelector('#notice[data-kind="elsewhere"]:not([hidden])');
    game.watch(second);
    await game.waitFrames(30);
    const carried = await readSettings(game);
    assert.strictEqual(carried.Money, 90, 'the second tab lost the first tab\'s purchase');
    await second.evaluate(() => Module.overheatSavesSynced());
    const handedOver = await storedSave(second, 'settings.db');

    const stoppedAt = await first.evaluate(() => Module.overheatFrames);
    await first.evaluate(() => {
      Object.defineProperty(document, 'hidden', {value: true, configurable: true});
      Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await first.waitForTimeout(500);
    assert.strictEqual(
        await first.evaluate(() => Module.overheatFrames), stoppedAt, 'the first tab runs on');
    assert.deepStrictEqual(
        await storedSave(second, 'settings.db'), handedOver, 'the stopped tab wrote the save');

    // A tab waiting behind the notice starts by itself once the tab that plays is closed.
    const third = await game.context.newPage();
    await third.goto(game.server.url);
    await third.waitForSelector('#notice[data-kind="open-elsewhere"]:not([hidden])');
    await second.close();
    game.watch(third);
    await game.waitFrames(5);
    assert.ok(await third.locator('#notice').isHidden(), 'the notice stayed over the game');

    // The stopped first tab can take the game back: it starts again from the save.
    await first.tap('#notice-button');
    await third.waitForSelector('#notice[data-kind="elsewhere"]:not([hidden])');
    game.watch(first);
    await first.waitForFunction(() => window.Module && Module.overheatFrames >= 5);
    assert.ok(await first.locator('#notice').isHidden(), 'the first tab did not play again');
  },

  // Phones with a notch and a home bar: the game's column keeps clear of the safe-area insets
  // (emulated), drawing there what the native build draws on a screen of the column's size.
  async 'the safe-area insets keep the game clear of a notch and a home bar'(browser, game) {
    const insets = {top: 47, right: 0, bottom: 34, left: 0};
    const column = {
      width: kPhone.viewport.width,
      height: kPhone.viewport.height - insets.top - insets.bottom
    };
    const run = {...kRepeatable, 'max-frames': '12'};
    const nativePng = path.join(kWork, 'column-native.png');
    const native = runNative({
      ...run,
      width: String(column.width),
      height: String(column.height),
      screenshot: nativePng,
      'data-dir': path.join(kWork, 'column-data')
    });
    assert.strictEqual(native.status, 0, native.stderr);
    await game.open(run, {
      prepare: async (page) => {
        const client = await game.context.newCDPSession(page);
        await client.send('Emulation.setSafeAreaInsetsOverride', {insets});
      }
    });
    assert.strictEqual(await game.waitExit(), 0, game.log.join('\n'));
    const box = await game.page.locator('#canvas').boundingBox();
    assert.deepStrictEqual(
        box, {x: 0, y: insets.top, ...column}, 'the game is not in the safe area');
    const shown = await game.page.screenshot();
    fs.writeFileSync(path.join(kWork, 'safe-area-390x844.png'), shown);
    const inColumn = await game.page.screenshot({clip: box});
    const difference = await compareImages(browser, inColumn, fs.readFileSync(nativePng));
    assert.ok(
        !difference.size && difference.mean < 2 && difference.farShare < 0.01,
        `the game in the column is not the native one: ${JSON.stringify(difference)} ` +
            `(images in ${kWork})`);
  },

  // On a wide screen the page beside the game's column shows the level's sky, as the game tells
  // it, not black.
  async 'a wide screen shows the level\'s sky beside the column'(browser, game) {
    await game.open({...kRepeatable, 'max-frames': '12'}, {device: kDesktop});
    assert.strictEqual(await game.waitExit(), 0, game.log.join('\n'));
    const box = await game.page.locator('#canvas').boundingBox();
    assert.ok(box.width < 0.5 * kDesktop.viewport.width, 'the column fills the width');
    const shown = await game.page.screenshot();
    fs.writeFileSync(path.join(kWork, 'backdrop-1280x800.png'), shown);
    const told = await game.page.evaluate(
        () => getComputedStyle(document.documentElement).getPropertyValue('--sky-top').trim());
    const [skyTop, beside] = await pixelsOf(browser, shown, [
      {x: Math.round(box.x + 2), y: 2}, {x: Math.round(box.x / 2), y: Math.round(box.height / 2)}
    ]);
    const toldRgb = told.match(/\d+/g).map(Number);
    assert.ok(
        toldRgb.every((c, i) => Math.abs(c - skyTop[i]) <= 3),
        `the backdrop's sky ${told} is not the game's, rgb(${skyTop})`);
    assert.ok(beside.slice(0, 3).reduce((a, b) => a + b) > 60, `beside the column: rgb(${beside})`);
  },

  // The screen stays on while the race runs, and may dim on the pause menu and while the page is
  // hidden; it stays on again when the race goes on. The first tap took the whole screen.
  async 'the wake lock is held in a race and released on pause'(browser, game) {
    await game.open(kRepeatable);
    await game.waitFrames(30);
    const held = () => game.page.evaluate(() => Module.overheatWakeLockHeld());
    const waitHeld = async (wanted, why) => {
      await game.page
          .waitForFunction((w) => Module.overheatWakeLockHeld() === w, wanted, {timeout: 5000})
          .catch(() => {});
      assert.strictEqual(await held(), wanted, why + '\n' + game.log.join('\n'));
    };
    assert.strictEqual(await held(), false, 'held on the start screen');
    await game.page.touchscreen.tap(195, 450);  // "tap to start"
    await waitHeld(true, 'not held in the race');
    assert.ok(
        await game.page.evaluate(() => document.fullscreenElement === document.documentElement),
        'the first tap did not take the phone\'s whole screen');
    await game.page.touchscreen.tap(kPauseButton.x, kPauseButton.y);
    await waitHeld(false, 'still held on the pause menu');
    await game.page.touchscreen.tap(kResumeButton.x, kResumeButton.y);
    await waitHeld(true, 'not held again when the race went on');
    await game.page.evaluate(() => {
      Object.defineProperty(document, 'hidden', {value: true, configurable: true});
      Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitHeld(false, 'still held with the page hidden');
  },

  // A browser without WebAssembly or WebGL 2 says so in one message and loads none of the game.
  async 'a browser that cannot run the game says why'(browser, game) {
    const lacks = {
      'WebAssembly': () => {
        delete window.WebAssembly;
      },
      'WebGL 2': () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function(
            kind,
            ...rest) { return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest); };
      }
    };
    for (const [feature, remove] of Object.entries(lacks)) {
      const asked = game.server.network.paths.length;
      await game.open({}, {beforeLoad: remove});
      await game.page.waitForSelector('#notice[data-kind="unsupported"]:not([hidden])');
      const text = await game.page.locator('#notice').innerText();
      assert.ok(text.includes('needs ' + feature), feature + ': ' + text);
      await game.page.waitForTimeout(300);
      const loaded = game.server.network.paths.slice(asked);
      assert.ok(!loaded.some((p) => /index\.(js|wasm|data)$/.test(p)), feature + ': ' + loaded);
      await game.close();
    }
  },
};

// Waits until the page's service worker registration has a `which` worker ("active",
// "waiting") in `state`.
async function workerState(page, which, state, why) {
  await page
      .waitForFunction(
          async ([w, s]) => {
            const registration = await navigator.serviceWorker.getRegistration();
            return registration && registration[w] && registration[w].state === s;
          },
          [which, state], {timeout: 60000, polling: 100})
      .catch(() => assert.fail(why));
}

// A desktop's window, or a tablet held sideways.
const kDesktop = {
  viewport: {width: 1280, height: 800},
  deviceScaleFactor: 1
};

// The colours (red, green, blue, alpha: 0..255) of `points` ({x, y}) of a PNG.
async function pixelsOf(browser, png, points) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ([base64, at]) => {
      const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return at.map((p) => Array.from(context.getImageData(p.x, p.y, 1, 1).data));
    }, [png.toString('base64'), points]);
  } finally {
    await page.close();
  }
}

// Where the race's pause button and the pause menu's resume button are at 390x844.
const kPauseButton = {
  x: 42,
  y: 132
};
const kResumeButton = {
  x: 195,
  y: 367
};

// A save file as the browser keeps it in IndexedDB (the saves folder's store), or null.
async function storedSave(page, name) {
  return page.evaluate(
      (file) => new Promise((resolve, reject) => {
        const open = indexedDB.open('/saves');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
          get.onerror = () => reject(get.error);
          get.onsuccess = () => {
            db.close();
            const entry = get.result;
            resolve(
                entry ? {time: Number(entry.timestamp), bytes: Array.from(entry.contents)} : null);
          };
        };
      }),
      '/saves/' + name);
}

async function waitUntil(condition, why) {
  for (let waited = 0; waited < 10000; waited += 50) {
    if (condition()) return;
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error(why);
}

async function frames(game) { return game.page.evaluate(() => Module.overheatFrames); }

// A black PNG the size of `png`.
async function blankLike(browser, png) {
  const page = await browser.newPage();
  try {
    const base64 = await page.evaluate(async (given) => {
      const blob = await (await fetch('data:image/png;base64,' + given)).blob();
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.fillStyle = '#000';
      context.fillRect(0, 0, bitmap.width, bitmap.height);
      const out = await canvas.convertToBlob({type: 'image/png'});
      const bytes = new Uint8Array(await out.arrayBuffer());
      let text = '';
      for (const b of bytes) text += String.fromCharCode(b);
      return btoa(text);
    }, png.toString('base64'));
    return Buffer.from(base64, 'base64');
  } finally {
    await page.close();
  }
}

function sqlite(file, sql) {
  const run = spawnSync(
      'python3',
      [
        '-c',
        'import sqlite3, sys\n' +
            'db = sqlite3.connect(sys.argv[1]); db.executescript(sys.argv[2]); db.commit()',
        file, sql
      ],
      {encoding: 'utf8'});
  assert.strictEqual(run.status, 0, run.stderr);
}

// The rows of `query` in one of the page's saves (`file` in /saves, with its journal beside),
// as JSON.
async function querySaves(game, file, query) {
  const folder = fs.mkdtempSync(path.join(kWork, 'saves-'));
  for (const name of [file, file + '-wal']) {
    const exists = await game.page.evaluate((n) => FS.analyzePath(n).exists, '/saves/' + name);
    if (exists) fs.writeFileSync(path.join(folder, name), await game.readFile('/saves/' + name));
  }
  const run = spawnSync(
      'python3',
      [
        '-c',
        'import json, sqlite3, sys\n' +
            'db = sqlite3.connect(sys.argv[1])\n' +
            'print(json.dumps(db.execute(sys.argv[2]).fetchall()))',
        path.join(folder, file), query
      ],
      {encoding: 'utf8'});
  assert.strictEqual(run.status, 0, run.stderr);
  return JSON.parse(run.stdout);
}

// The stored settings of the page's run by key.
async function readSettings(game) {
  const rows = await querySaves(game, 'settings.db', 'SELECT key, value FROM settings');
  return Object.fromEntries(rows);
}

async function outboxCount(game) {
  return (await querySaves(game, 'analytics.db', 'SELECT COUNT(*) FROM outbox'))[0][0];
}

async function main() {
  const wanted = process.argv.slice(2);
  const names =
      Object.keys(cases).filter((n) => !wanted.length || wanted.some((w) => n.includes(w)));
  for (const file of ['index.html', 'index.wasm', 'index.data'])
    if (!fs.existsSync(path.join(kWebBuild, file)))
      throw new Error(`${kWebBuild}/${file} is missing: run make web`);
  if (!fs.existsSync(kNative)) throw new Error(`${kNative} is missing: run make build`);
  const server = await servePage(kWebBuild);
  const browser = await launchChromium();
  let failed = 0;
  try {
    for (const name of names) {
      const game = new Game(browser, server);
      const started = Date.now();
      try {
        await cases[name](browser, game);
        assert.deepStrictEqual(game.missingGlyphs, [], 'texts drawn without their glyphs');
        console.log(`ok   ${name} (${Date.now() - started} ms)`);
      } catch (error) {
        ++failed;
        console.log(
            `FAIL ${name}\n     ${String(error.stack || error).split('\n').join('\n     ')}`);
      } finally {
        await game.close();
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
  if (failed) {
    console.log(`${failed} of ${names.length} web tests failed (their files are in ${kWork})`);
  } else {
    console.log(`${names.length} web tests passed`);
    fs.rmSync(kWork, {recursive: true, force: true});
  }
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
