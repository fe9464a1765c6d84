// The page before the program (start.js beside index.html): checks that the browser can run the
// game, keeps it to one tab at a time, shows the download's progress, and only then loads the
// program (index.js, held in the page's template). Also the service worker that keeps the build
// for play with no network, and the first tap's full screen.
(function() {
'use strict';
var kLockName = 'overheat-game';
var kTakeOverKey = 'overheat-take-over';
var kHandOverWait = 2000;  // ms a tab that takes over waits for the other to finish saving

// The page's address gives the program's options: ?seed=3&frame-dt=0.0166 is --seed 3
// --frame-dt 0.0166; a name without a value (?headless) is a switch. The page's own
// frames-per-paint=N runs N frames for each one the browser paints (with frame-dt, a
// fast-forward); a bad value stops the page with its message.
var args = ['--data-dir', '/saves'];
var framesPerPaint = 1;
var pageError = '';
new URLSearchParams(location.search).forEach(function(value, name) {
  if (name === 'frames-per-paint') {
    framesPerPaint = /^[0-9]+$/.test(value) ? Number(value) : 0;
    if (framesPerPaint < 1 || framesPerPaint > 1000)
      pageError =
          'overheat: frames-per-paint takes a whole number from 1 to 1000, not "' + value + '"';
    return;
  }
  args.push('--' + name);
  if (value !== '') args.push(value);
});

var Module = window.Module = {
  arguments: args,
  canvas: document.getElementById('canvas'),
  overheatFramesPerPaint: framesPerPaint,
  preRun: [],
  postRun: []
};
if (pageError) {
  Module.noInitialRun = true;
  Module.overheatPageError = pageError;
}

// --- What the player sees before the game: progress, and the notices. ---

var downloads = {};  // by name: {loaded, total} in bytes
function showProgress() {
  var loaded = 0, total = 0;
  for (var name in downloads) {
    loaded += downloads[name].loaded;
    total += Math.max(downloads[name].total, downloads[name].loaded);
  }
  var bar = document.getElementById('loading-bar');
  var text = document.getElementById('loading-text');
  if (!bar || !text) return;
  var share = total > 0 ? loaded / total : 0;
  bar.style.width = (100 * share).toFixed(1) + '%';
  var mb = function(bytes) { return (bytes / 1048576).toFixed(1); };
  text.textContent =
      share >= 1 ? 'Starting…' : 'Loading ' + mb(loaded) + ' of ' + mb(total) + ' MB';
}
// Emscripten tells the game data's download as "Downloading data... (loaded/total)".
Module.setStatus = function(status) {
  var parts = /\((\d+)\/(\d+)\)/.exec(status || '');
  if (parts) {
    downloads.data = {loaded: Number(parts[1]), total: Number(parts[2])};
    showProgress();
  }
};

// One notice over the page: a title, a line, and a button when `action` is given.
function showNotice(kind, title, line, buttonText, action) {
  var notice = document.getElementById('notice');
  notice.dataset.kind = kind;
  document.getElementById('notice-title').textContent = title;
  document.getElementById('notice-text').textContent = line;
  var button = document.getElementById('notice-button');
  button.hidden = !action;
  button.textContent = buttonText || '';
  button.onclick = action || null;
  notice.hidden = false;
  var loading = document.getElementById('loading');
  if (loading) loading.hidden = true;
}
function hideNotice() {
  document.getElementById('notice').hidden = true;
  var loading = document.getElementById('loading');
  if (loading) loading.hidden = false;
}

// --- What the browser must offer. ---

// What the game asks of its WebGL 2 context (web_shell.cpp's MakeContext). The context made to
// see whether the browser has WebGL 2 is the game's own, on its canvas: the browser hands the
// same one to the game when it asks, instead of making a second (making one is the slowest
// step of the page's start).
var kContextAttributes = {
  alpha: false,
  depth: true,
  stencil: false,
  antialias: true,
  premultipliedAlpha: true,
  preserveDrawingBuffer: true,
  powerPreference: 'default',
  failIfMajorPerformanceCaveat: false
};

function missingFeature() {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
    return 'WebAssembly';
  var gl = null;
  try {
    gl = Module.canvas.getContext('webgl2', kContextAttributes);
  } catch (e) {
    gl = null;
  }
  return gl ? '' : 'WebGL 2';
}

// --- The program, loaded once the tab may play. ---

// The program's code streams through a counter, so that its download shows in the bar; it
// compiles while it comes in, as the browser would do without the counter.
function fetchCounted(url, name) {
  return fetch(url, {credentials: 'same-origin'}).then(function(response) {
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    var total = Number(response.headers.get('Content-Length')) || 0;
    downloads[name] = {loaded: 0, total: total};
    showProgress();
    if (!response.body || typeof TransformStream !== 'function') return response;
    var counter = new TransformStream({
      transform: function(chunk, controller) {
        downloads[name].loaded += chunk.byteLength;
        showProgress();
        controller.enqueue(chunk);
      }
    });
    return new Response(response.body.pipeThrough(counter), {
      status: response.status,
      headers: {'Content-Type': response.headers.get('Content-Type') || 'application/wasm'}
    });
  });
}
Module.instantiateWasm = function(imports, receiveInstance) {
  fetchCounted('index.wasm', 'program')
      .then(function(response) {
        if (typeof WebAssembly.instantiateStreaming === 'function')
          return WebAssembly.instantiateStreaming(response, imports);
        return response.arrayBuffer().then(function(
            bytes) { return WebAssembly.instantiate(bytes, imports); });
      })
      .then(function(result) { receiveInstance(result.instance, result.module); })
      .catch(function(error) {
        showNotice(
            'failed', 'Overheat could not load',
            'The game\'s files did not arrive (' + error.message +
                '). Check the connection and reload the page.');
      });
  return {};
};

var programLoaded = false;
function loadProgram() {
  if (programLoaded) return;
  programLoaded = true;
  hideNotice();
  downloads.program = {loaded: 0, total: 0};
  showProgress();
  var held = document.getElementById('program').content.querySelector('script');
  var script = document.createElement('script');
  script.src = held.getAttribute('src');
  script.async = true;
  document.body.appendChild(script);
}

Module.postRun.push(function() {
  var loading = document.getElementById('loading');
  if (loading) loading.remove();
  keepBuildForOffline();
});

// --- One tab at a time (Web Locks). ---
// The tab that holds the lock plays and saves. Another tab of the game shows that the game is
// open elsewhere, and starts by itself when that tab closes; its button takes the lock over: the
// tab that had it stops (no more saving), finishes the save it was writing, says so on the
// channel, and shows that the game went elsewhere.

var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(kLockName) : null;

function playHere() {
  if (programLoaded) {
    // This tab's game stopped with what it had; the save is the other tab's now: start again
    // from it.
    sessionStorage.setItem(kTakeOverKey, '1');
    location.reload();
    return;
  }
  takeOver();
}

function takeOver() {
  if (waitingForLock) {
    waitingForLock.abort();
    waitingForLock = null;
  }
  var handedOver = new Promise(function(resolve) {
    if (!channel) return resolve();
    channel.onmessage = function(event) {
      if (event.data === 'stopped') resolve();
    };
    setTimeout(resolve, kHandOverWait);
  });
  navigator.locks
      .request(
          kLockName, {steal: true},
          function() {
            return handedOver.then(function() {
              loadProgram();
              return new Promise(function() {});  // held for the tab's life, unless taken over
            });
          })
      .catch(lostLock);
}

function lostLock(error) {
  if (!error || error.name !== 'AbortError') {
    console.error('overheat: the tab lock failed (' + error + ')');
    return;
  }
  if (!programLoaded) return;  // a queued request given up for a takeover
  // Before the program runs, the flag keeps it from starting (web_page.js); once it runs, its
  // frames stop and the saves it was writing are finished.
  Module.overheatStopped = true;
  var stopped = Module.overheatStop ? Module.overheatStop() : Promise.resolve();
  stopped.then(function() {
    if (channel) channel.postMessage('stopped');
  });
  showNotice(
      'elsewhere', 'Playing in another tab',
      'Overheat was opened in another tab or window and plays there now. This tab ' +
          'stopped and no longer saves.',
      'Play here instead', playHere);
}

var waitingForLock = null;
function waitForOtherTab() {
  showNotice(
      'open-elsewhere', 'Overheat is open in another tab',
      'The game plays in one tab at a time, so that one save is kept. Close the other ' +
          'tab, or play here instead: the other tab then stops.',
      'Play here instead', playHere);
  waitingForLock = new AbortController();
  navigator.locks
      .request(
          kLockName, {signal: waitingForLock.signal},
          function() {
            waitingForLock = null;
            loadProgram();
            return new Promise(function() {});
          })
      .catch(lostLock);
}

function startInThisTab() {
  if (!navigator.locks) {
    console.error(
        'overheat: this browser has no Web Locks; a second tab is not kept from ' +
        'the saves');
    loadProgram();
    return;
  }
  if (sessionStorage.getItem(kTakeOverKey)) {
    sessionStorage.removeItem(kTakeOverKey);
    takeOver();
    return;
  }
  navigator.locks
      .request(
          kLockName, {ifAvailable: true},
          function(lock) {
            if (!lock) {
              waitForOtherTab();
              return null;
            }
            loadProgram();
            return new Promise(function() {});
          })
      .catch(lostLock);
}

// --- Kept for offline play (service worker). ---
// Registered once the game runs, so that its copy of the build does not slow the first
// download. A newer build found meanwhile is fetched whole and waits (service_worker.js) until
// every page of the game is closed: the next start plays it, a running game never changes.

function keepBuildForOffline() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('service-worker.js').catch(function(error) {
    console.error('overheat: no offline copy of the game (' + error + ')');
  });
}

// --- The first tap: the whole screen, held upright, on phones. ---

function takeWholeScreen() {
  document.removeEventListener('touchend', takeWholeScreen, true);
  var root = document.documentElement;
  if (document.fullscreenElement || !root.requestFullscreen) return;
  root.requestFullscreen({navigationUI: 'hide'})
      .then(function() {
        if (screen.orientation && screen.orientation.lock)
          return screen.orientation.lock('portrait').catch(function() {});
        return null;
      })
      .catch(function() {});
}
document.addEventListener('touchend', takeWholeScreen, true);

var missing = missingFeature();
if (missing) {
  showNotice(
      'unsupported', 'This browser cannot run Overheat',
      'Overheat needs ' + missing + ', which this browser does not offer or has ' +
          'switched off. Open the game in a current Chrome, Firefox, Safari or Edge.');
  return;
}
startInThisTab();
})();
