// The web build's size and speed in headless Chromium on a 390x844 touch screen:
//   bench web.wasm_kb              the WebAssembly file (and gzip-compressed, as servers send it)
//   bench web.download_kb_gz       what the page fetches before the game's first frame (the page,
//                                  its scripts and pictures, the WebAssembly and the packed
//                                  assets), each file gzip-compressed as servers send it
//                                  (goal: at most 2048)
//   bench web.first_frame_ms       from the page's navigation to the game's first frame, in a
//                                  browser already running, as a phone's is when the game's
//                                  address is opened (goal: at most 1000); the median of three
//                                  pages, each in a context of its own (nothing cached)
//   bench web.first_frame_ms_new_browser  the same for the first page of a browser just started,
//                                  which waits for the browser's GPU process to start on the
//                                  page's first WebGL context (a few hundred ms here)
//   bench web.fps                  frames per second on the start screen
//   bench web.cpu_frame_ms         the game's CPU time per frame in the page with drawing left
//                                  out: the first level flown by the built-in player on the
//                                  virtual clock, 500 frames to each painted one; the page times
//                                  the frames before each painted one, from frame 500 to frame
//                                  2000 (past the start screen and the browser's first, quick
//                                  compilation of the program), in a browser that compiles the
//                                  whole program with its optimising compiler before it starts
//                                  (kOptimisedArgs), as the desktop's program is
//   bench web.native_cpu_frame_ms  the same frames natively, headless (which draws nothing): a run
//                                  to frame 2000 less a run to frame 500, over the 1500 frames
//   bench web.cpu_ratio_to_native  the one over the other (goal: at most 1.5)
//   bench web.whole_cpu_ratio      the same from the first frame to the end of the flight, in the
//                                  browser as it starts a page (compiling quickly first and
//                                  optimising later), as a player's first race runs
// Each time is the median of several runs; the flight must be the same race in the page and
// natively (its result and frames), or the bench fails.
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
// Where the page's program writes the flight's report (its own file system).
const kPageReport = '/tmp/flight-report.json';
// The browser draws each painted frame (SwiftShader, on the CPU) while the next frames run, on the
// same two cores: the fewer painted frames, the less of the drawing is in the timed frames' time
// (at 250, some 4 % more than at 500).
const kFramesPerPaint = 500;
// The frames timed, in both: from the end of frame kSteadyFrom to the end of frame kSteadyTo
// (both multiples of kFramesPerPaint).
const kSteadyFrom = 500;
const kSteadyTo = 2000;
// The browser that flies the timed flights compiles the program whole with its optimising
// compiler before it runs: by default it compiles each function quickly on its first call and
// optimises the busy ones later, in the background, on the same two cores, so that the timed
// frames would be partly the quick compiler's code and partly share the cores with the
// optimiser. The desktop's program is compiled ahead: these compare the same.
const kOptimisedArgs = ['--js-flags=--no-liftoff --no-wasm-lazy-compilation'];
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

// The native program run headless with `options` on a fresh save: {ms, report}, its wall
// milliseconds and the report it wrote at exit.
function nativeRun(options) {
  const args = ['--headless', '--quiet'];
  for (const [name, value] of Object.entries(options)) {
    args.push('--' + name);
    if (value !== '') args.push(value);
  }
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'overheat-web-bench-'));
  const reportFile = path.join(data, 'report.json');
  args.push('--data-dir', data, '--report', reportFile);
  try {
    const start = process.hrtime.bigint();
    const run = spawnSync(kNative, args, {cwd: kRoot, encoding: 'utf8', timeout: 120000});
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    if (run.status !== 0) throw new Error(`${kNative} ${args.join(' ')}: ${run.stderr}`);
    return {ms, report: JSON.parse(fs.readFileSync(reportFile, 'utf8'))};
  } finally {
    fs.rmSync(data, {recursive: true, force: true});
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The flight natively, the median of five (its runs are short, so a busy machine shows more in
// them): {steadyMs, wholeMs, report}, the CPU time per frame
// from kSteadyFrom to kSteadyTo (a run to the one less a run to the other), and over the whole
// flight (the whole run less a run of one frame, the start-up and the exit).
function nativeFlight() {
  const steady = [], whole = [];
  let report = null;
  const to = (frames) => nativeRun({...kFlight, 'max-frames': String(frames)}).ms;
  for (let i = 0; i < 5; ++i) {
    const run = nativeRun(kFlight);
    report = run.report;
    whole.push((run.ms - to(1)) / (report.run.frames - 1));
    steady.push((to(kSteadyTo) - to(kSteadyFrom)) / (kSteadyTo - kSteadyFrom));
  }
  return {steadyMs: median(steady), wholeMs: median(whole), report};
}

// The flight in a fresh page; resolves to {steadyMs, wholeMs, report}: the page's time per frame
// over the frames run before the painted ones, from kSteadyFrom to kSteadyTo and over the whole
// flight, and the run's report.
async function pageFlight(browser, server) {
  const context = await browser.newContext(kPhone);
  try {
    const page = await context.newPage();
    const log = [];
    page.on('console', (message) => log.push(message.text()));
    page.on('crash', () => log.push('the page crashed'));
    page.on('close', () => log.push('the page closed'));
    await page.addInitScript((reportFile) => {
      window.overheatBeforeStart = () => {
        const exited = Module.overheatExited;
        Module.overheatExited = (status) => {
          if (status === 0) Module.overheatReport = FS.readFile(reportFile, {encoding: 'utf8'});
          if (exited) exited(status);
        };
      };
    }, kPageReport);
    const options = {...kFlight, report: kPageReport, 'frames-per-paint': String(kFramesPerPaint)};
    await page.goto(server.url + query(options));
    // Read as the run ends: the page may go once the program has exited.
    const ended = await page.waitForFunction(
        () => window.Module && Module.overheatStatus !== undefined && {
          unpainted: Module.overheatUnpainted || [],
          status: Module.overheatStatus,
          report: Module.overheatReport
        },
        null, {timeout: 120000}).catch((error) => {
          throw new Error(`${error.message}\n${log.join('\n')}`);
        });
    const flight = await ended.jsonValue();
    const perFrame = (batches) =>
        batches.reduce((ms, b) => ms + b.ms, 0) / batches.reduce((n, b) => n + b.frames, 0);
    // Animation frame k ran frames k * kFramesPerPaint + 1 to (k + 1) * kFramesPerPaint.
    const steady =
        flight.unpainted.slice(kSteadyFrom / kFramesPerPaint, kSteadyTo / kFramesPerPaint);
    if (flight.status !== 0 || steady.length !== (kSteadyTo - kSteadyFrom) / kFramesPerPaint)
      throw new Error(`the flight in the page ended with ${flight.status} after ` +
                      `${flight.unpainted.length} animation frames:\n${log.join('\n')}`);
    return {
      steadyMs: perFrame(steady),
      wholeMs: perFrame(flight.unpainted),
      report: JSON.parse(flight.report)
    };
  } finally {
    await context.close();
  }
}

// The flight must be the same race in the page and natively: the same result, within 1 % of the
// same frames (the browser's maths library rounds a few functions otherwise than the system's, so
// the ragdoll's flight may end a frame or two apart).
function checkSameRace(inPage, natively) {
  const race = (r) => `${r.run.frames} frames, ${r.game.state} in ${r.game.raceSeconds} s`;
  const frames = [inPage.run.frames, natively.run.frames];
  if (inPage.game.state !== natively.game.state ||
      Math.abs(frames[0] - frames[1]) > 0.01 * Math.max(...frames))
    throw new Error(`the flight is not the same race in the page (${race(inPage)}) and natively ` +
                    `(${race(natively)})`);
  console.log(`bench web: the flight in the page: ${race(inPage)}; natively: ${race(natively)}`);
}

async function main() {
  const wasm = fs.readFileSync(path.join(kWebBuild, 'index.wasm'));
  console.log(`bench web.wasm_kb ${(wasm.length / 1024).toFixed(0)} KiB`);
  console.log(`bench web.wasm_gzip_kb ${gzipKb('index.wasm').toFixed(0)} KiB`);

  const server = await servePage(kWebBuild);
  const browser = await launchChromium();
  try {
    // The page in a fresh context: {context, page, firstFrame, fetched}, its first frame's time
    // and the files it fetched before it.
    const openPage = async () => {
      const context = await browser.newContext(kPhone);
      const page = await context.newPage();
      // The page's own requests (not its service worker's, which keeps copies for play offline).
      const requested = [];
      page.on('request', (request) => requested.push(new URL(request.url()).pathname));
      await page.goto(server.url);
      await page.waitForFunction(
          () => window.Module && Module.overheatFirstFrameAt !== undefined, null, {timeout: 60000});
      const firstFrame = await page.evaluate(() => Module.overheatFirstFrameAt);
      const fetched = [...new Set(requested)].map(
          (p) => (p === '/' ? 'index.html' : decodeURIComponent(p).slice(1)));
      return {context, page, firstFrame, fetched};
    };
    const pages = [await openPage()];
    await pages[0].context.close();
    for (let i = 0; i < 3; ++i) {
      pages.push(await openPage());
      if (i < 2) await pages[pages.length - 1].context.close();
    }
    const {context, page, fetched} = pages[pages.length - 1];
    console.log(`bench web: fetched before the first frame: ${fetched.join(' ')}`);
    line('download_kb_gz', fetched.reduce((kb, f) => kb + gzipKb(f), 0), 'KiB', 2048);
    line('first_frame_ms', median(pages.slice(1).map((p) => p.firstFrame)), 'ms', 1000);
    line('first_frame_ms_new_browser', pages[0].firstFrame, 'ms');

    await page.waitForTimeout(1000);  // past the first frames' shader and texture work
    const counted = await page.evaluate(async (seconds) => {
      const from = Module.overheatFrames;
      const start = performance.now();
      await new Promise((done) => setTimeout(done, seconds * 1000));
      return (Module.overheatFrames - from) / ((performance.now() - start) / 1000);
    }, kFpsSeconds);
    line('fps', counted, 'frames/s');
    await context.close();

    const firstRaces = [];
    for (let i = 0; i < 3; ++i) firstRaces.push(await pageFlight(browser, server));
    const optimised = await launchChromium(kOptimisedArgs);
    const flights = [];
    try {
      for (let i = 0; i < 3; ++i) flights.push(await pageFlight(optimised, server));
    } finally {
      await optimised.close();
    }
    const native = nativeFlight();
    for (const flight of [firstRaces[0], flights[0]]) checkSameRace(flight.report, native.report);
    const web = median(flights.map((f) => f.steadyMs));
    line('cpu_frame_ms', web, 'ms');
    line('native_cpu_frame_ms', native.steadyMs, 'ms');
    line('cpu_ratio_to_native', web / native.steadyMs, 'x', 1.5);
    line('whole_cpu_ratio', median(firstRaces.map((f) => f.wholeMs)) / native.wholeMs, 'x');
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
