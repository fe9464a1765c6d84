// The page's side of the web build (given to the linker with --pre-js): saves in the browser's
// IndexedDB, sound started by the first touch, the screen kept awake while the game asks, the
// backdrop in the level's sky, and what the page shows of the run. A tab that another tab of the
// game took over (see web_start.js) stops: no more frames, sound or saving.
(function () {
  var savesFolder = '/saves';
  var lines = [];
  var syncing = false;
  var syncAgain = false;
  var syncWaiters = [];

  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) {
    lines.push(text);
    if (lines.length > 200) lines.shift();
    console.error(text);
  };

  function show(text) {
    var box = document.getElementById('messages');
    if (!box) return;
    box.textContent = text;
    box.style.display = text ? 'block' : 'none';
  }

  // The saves folder is IndexedDB's: read whole before the program starts.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // Taken over before it started: it never reads nor writes the saves.
    if (Module.overheatStopped) {
      addRunDependency('taken over by another tab');
      return;
    }
    FS.mkdir(savesFolder);
    FS.mount(IDBFS, {}, savesFolder);
    addRunDependency('saves');
    FS.syncfs(true, function (error) {
      if (error) Module.printErr('saves: the browser storage cannot be read (' + error + ')');
      // A page that embeds the game (or a test) may put files in place before it starts.
      if (typeof window.overheatBeforeStart === 'function') window.overheatBeforeStart(FS);
      removeRunDependency('saves');
    });
  });

  // After each completed write: copy the saves folder to IndexedDB. Writes that come while a copy
  // runs are taken by one more copy after it.
  Module.overheatSyncSaves = function () {
    if (Module.overheatStopped) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) Module.printErr('saves: the browser storage cannot be written (' + error + ')');
      if (syncAgain) { syncAgain = false; Module.overheatSyncSaves(); return; }
      var waiters = syncWaiters;
      syncWaiters = [];
      waiters.forEach(function (resolve) { resolve(); });
    });
  };
  // Resolves once every write so far is in IndexedDB.
  Module.overheatSavesSynced = function () {
    if (!syncing) return Promise.resolve();
    return new Promise(function (resolve) { syncWaiters.push(resolve); });
  };

  // Browsers start sound only from a user's gesture; a touch's end is one on every phone.
  function resumeSound() {
    if (Module.overheatStopped || typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (context && context.audioCtx && context.audioCtx.state === 'suspended')
        context.audioCtx.resume();
    }
  }
  ['touchend', 'mouseup', 'keydown', 'click'].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });
  // The states of the sound device's WebAudio contexts ("suspended", "running").
  Module.overheatSoundStates = function () {
    var states = [];
    if (typeof AL !== 'undefined' && AL.contexts)
      for (var id in AL.contexts)
        if (AL.contexts[id] && AL.contexts[id].audioCtx) states.push(AL.contexts[id].audioCtx.state);
    return states;
  };

  // Another tab took the game over: the frames and the sound stop; resolves once the copy to
  // IndexedDB that was under way (if any) is done, after which this tab writes nothing.
  Module.overheatStop = function () {
    Module.overheatStopped = true;
    if (Browser.mainLoop.func) Browser.mainLoop.pause();
    if (typeof AL !== 'undefined' && AL.contexts)
      for (var id in AL.contexts)
        if (AL.contexts[id] && AL.contexts[id].audioCtx) AL.contexts[id].audioCtx.suspend();
    keepAwake(false);
    return Module.overheatSavesSynced();
  };

  // The screen stays on while the game asks (a race runs) and the page is shown; the browser
  // drops the lock when the page is hidden, and it is asked for again when the page comes back.
  var awakeWanted = false;
  var wakeLock = null;
  var wakeLockAsked = false;
  var wakeLockFailed = false;
  function updateWakeLock() {
    var want = awakeWanted && !Module.overheatStopped && document.visibilityState === 'visible';
    if (want && !wakeLock && !wakeLockAsked && navigator.wakeLock) {
      wakeLockAsked = true;
      navigator.wakeLock.request('screen').then(function (sentinel) {
        wakeLockAsked = false;
        wakeLock = sentinel;
        sentinel.addEventListener('release', function () {
          if (wakeLock === sentinel) wakeLock = null;
        });
        updateWakeLock();
      }, function (error) {
        wakeLockAsked = false;
        if (!wakeLockFailed) console.error('overheat: the screen may dim (' + error.message + ')');
        wakeLockFailed = true;
      });
    } else if (!want && wakeLock) {
      var sentinel = wakeLock;
      wakeLock = null;
      sentinel.release();
    }
  }
  function keepAwake(on) {
    awakeWanted = on;
    updateWakeLock();
  }
  document.addEventListener('visibilitychange', updateWakeLock);
  Module.overheatKeepAwake = function (on) { keepAwake(!!on); };
  // Whether the browser holds the screen on for the page now.
  Module.overheatWakeLockHeld = function () { return wakeLock !== null && !wakeLock.released; };

  // The level's sky colours (CSS colours, top and bottom) for the page around the game.
  Module.overheatSetBackdrop = function (top, bottom) {
    var root = document.documentElement.style;
    root.setProperty('--sky-top', top);
    root.setProperty('--sky-bottom', bottom);
  };

  Module.overheatFrames = 0;
  Module.overheatEvents = [];
  Module.overheatEvent = function (what) { Module.overheatEvents.push(what); };
  Module.overheatExited = function (status) {
    Module.overheatStatus = status;
    if (status !== 0) show(lines.join('\n'));
  };
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    // The page's own options were bad: the program was not started.
    if (Module.overheatPageError) {
      Module.printErr(Module.overheatPageError);
      Module.overheatExited(2);
      return;
    }
    // main came back without starting the frames: the run ended before its first frame.
    if (!Browser.mainLoop.func) Module.overheatExited(EXITSTATUS);
  });
})();
