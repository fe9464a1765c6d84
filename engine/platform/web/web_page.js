// The page's side of the web build (given to the linker with --pre-js): saves in the browser's
// IndexedDB, sound started by the first touch, and what the page shows of the run.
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
    if (typeof AL === 'undefined' || !AL.contexts) return;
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

  Module.overheatFrames = 0;
  Module.overheatEvents = [];
  Module.overheatEvent = function (what) { Module.overheatEvents.push(what); };
  Module.overheatExited = function (status) {
    Module.overheatStatus = status;
    if (status !== 0) show(lines.join('\n'));
  };
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    var loading = document.getElementById('loading');
    if (loading) loading.remove();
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
