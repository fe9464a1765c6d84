// The web build's size and speed in headless Chromium on a 390x844 touch screen:
//   bench web.wasm_kb              the WebAssembly file (and gzip-compressed, as servers send it)
//   bench web.download_kb_gz       what a phone downloads before the first frame, gzip-compressed
//                                  as servers send it: the page, its script, the WebAssembly and
//                                  the packed assets (goal: at most 2048)
//   bench web.first_frame_ms       from the page's navigation to the game's first frame
//   bench web.fps                  frames per second on the start screen
//   bench web.cpu_frame_ms         the game's CPU time per frame in the page with drawing left
//                                  out: the first level flown by the built-in player on the
//                                  virtual clock, drawing one frame in a thousand and one in 250;
//                                  the two runs' times give a drawn frame's cost, taken out
//   bench web.native_cpu_frame_ms  the same run natively, headless
//   bench web.cpu_ratio_to_native  the one over the other (goal: at most 1.5)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {spawnSync} = require('child_process');
const {servePage, launchChromium, kPhone} = require('./web_support');

const kRoot = path.resolve(__dirname, '../..');
const kWebBuild = path.resolve(kRoot, process.env.WEB_BUILD || 'build-web');
const kNative = path.resolve(kRoot, process.env.BUILD || 'build', 'overheat');
const kFpsSeconds = 5;
// The first level flown by the built-in player, the same run in the page and natively.
const kFlight = {
  seed: '1',
  'frame-dt': '0.0166667',
  autoplay: '',
  level: '0',
  'until-result': '',
  'max-frames': '6000'
};

function line(name, value, unit, atMost) {
  const goal = atMost === undefined ? '' : ` goal <= ${atMost} ${value <= atMost ? 'met' : 'MISSED'}`;
  console.log(`bench web.${name} ${value.toFixed(3)} ${unit}${goal}`);
}

function gzipKb(file) {
  return zlib.gzipSync(fs.readFileSync(path.join(kWebBuild, file)), {level: 9}).length / 1024;
}

function query(options) {
  const params = new URLSearchParams();
  for (const [name, value] of Object.entries(options)) params.append(name, value);
  return '?' + params.toString();
}

// Wall milliseconds of the native program run headless with `options` on a fresh save.
function nativeMs(options) {
  const args = ['--headless', '--quiet'];
  for (const [name, value] of Object.entries(options)) {
    args.push('--' + name);
    if (value !== '') args.push(value);
  }
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'overheat-web-bench-'));
  args.push('--data-dir', data);
  const start = process.hrtime.bigint();
  const run = spawnSync(kNative, args, {cwd: kRoot, encoding: 'utf8', timeout: 120000});
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  fs.rmSync(data, {recursive: true, force: true});
  if (run.status !== 0) throw new Error(`${kNative} ${args.join(' ')}: ${run.stderr}`);
  return ms;
}

// The native CPU frame of the flight: its whole run less a run of one frame (the start-up),
// over its frames; the median of three.
function nativeCpuFrameMs(frames) {
  const runs = [];
  for (let i = 0; i < 3; ++i)
    runs.push((nativeMs(kFlight) - nativeMs({...kFlight, 'max-frames': '1'})) / (frames - 1));
  runs.sort((a, b) => a - b);
  return runs[1];
}

// The flight in a fresh page drawing one frame in `framesPerPaint`; returns {ms, frames}: the
// page's time from the end of its first frame to its exit.
async function pageFlight(browser, server, framesPerPaint) {
  const context = await browser.newContext(kPhone);
  try {
    const page = await context.newPage();
    const log = [];
    page.on('console', (message) => log.push(message.text()));
    page.on('crash', () => log.push('the page crashed'));
    page.on('close', () => log.push('the page closed'));
    await page.addInitScript(() => {
      window.overheatBeforeStart = () => {
        const exited = Module.overheatExited;
        Module.overheatExited = (status) => {
          Module.overheatExitAt = performance.now();
          if (exited) exited(status);
        };
      };
    });
    await page.goto(server.url + query({...kFlight, 'frames-per-paint': String(framesPerPaint)}));
    // Read as the run ends: the page may go once the program has exited.
    const ended = await page.waitForFunction(
        () => window.Module && Module.overheatExitAt !== undefined &&
            {
              ms: Module.overheatExitAt - Module.overheatFirstFrameAt,
              frames: Module.overheatFrames,
              status: Module.overheatStatus
            },
        null, {timeout: 120000}).catch((error) => {
          throw new Error(`${error.message}\n${log.join('\n')}`);
        });
    const flight = await ended.jsonValue();
    if (flight.status !== 0 || !(flight.frames > 1))
      throw new Error(`the flight in the page ended with ${flight.status} after ${flight.frames} ` +
                      `frames:\n${log.join('\n')}`);
    return flight;
  } finally {
    await context.close();
  }
}

async function main() {
  const wasm = fs.readFileSync(path.join(kWebBuild, 'index.wasm'));
  console.log(`bench web.wasm_kb ${(wasm.length / 1024).toFixed(0)} KiB`);
  console.log(`bench web.wasm_gzip_kb ${gzipKb('index.wasm').toFixed(0)} KiB`);
  line('download_kb_gz',
       ['index.html', 'index.js', 'index.wasm', 'index.data'].reduce((kb, f) => kb + gzipKb(f), 0),
       'KiB', 2048);

  const server = await servePage(kWebBuild);
  const browser = await launchChromium();
  try {
    const context = await browser.newContext(kPhone);
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(
        () => window.Module && Module.overheatFirstFrameAt !== undefined, null, {timeout: 60000});
    const firstFrame = await page.evaluate(() => Module.overheatFirstFrameAt);
    line('first_frame_ms', firstFrame, 'ms', 1000);

    await page.waitForTimeout(1000);  // past the first frames' shader and texture work
    const counted = await page.evaluate(async (seconds) => {
      const from = Module.overheatFrames;
      const start = performance.now();
      await new Promise((done) => setTimeout(done, seconds * 1000));
      return (Module.overheatFrames - from) / ((performance.now() - start) / 1000);
    }, kFpsSeconds);
    line('fps', counted, 'frames/s');
    await context.close();

    // The median of three flights at each rate of drawing.
    const flight = async (framesPerPaint) => {
      const flights = [];
      for (let i = 0; i < 3; ++i) flights.push(await pageFlight(browser, server, framesPerPaint));
      flights.sort((a, b) => a.ms - b.ms);
      return flights[1];
    };
    const seldom = await flight(1000);
    const often = await flight(250);
    const paints = (f, perPaint) => Math.ceil((f.frames - 1) / perPaint);
    const paintMs = Math.max(0, (often.ms - seldom.ms) / (paints(often, 250) - paints(seldom, 1000)));
    const web = (seldom.ms - paints(seldom, 1000) * paintMs) / (seldom.frames - 1);
    const native = nativeCpuFrameMs(seldom.frames);
    console.log(`bench web: the flight ran ${seldom.frames} frames in the page; a drawn frame ` +
                `took ${paintMs.toFixed(1)} ms more than an undrawn one`);
    line('cpu_frame_ms', web, 'ms');
    line('native_cpu_frame_ms', native, 'ms');
    line('cpu_ratio_to_native', web / native, 'x', 1.5);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
