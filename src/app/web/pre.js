// The page's side of the game (put before the game's own JavaScript): the persistent file system,
// the loading bar, the first tap (full screen, sound), the store's sync after each commit and the
// test-only ?scenario= parameter.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var params = new URLSearchParams(location.search);
  var page = Module.page || {};

  Module.canvas = document.getElementById('canvas');
  Module.setStatus = function (text) {
    // "Downloading data... (12/345)" while the files arrive.
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && page.progress) page.progress(Number(m[1]) / Number(m[2]) * 0.8, 'Loading');
    else if (text && page.progress) page.progress(null, text);
  };
  Module.showError = function (text) { if (page.error) page.error(text); };
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };

  // The store's folder is in the browser's IndexedDB: loaded before the game starts, written back
  // after each commit (one copy at a time; a commit during a copy asks for another).
  var syncing = false, again = false;
  function syncStore() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      Module.storeSyncs = (Module.storeSyncs || 0) + 1;
      if (err) console.warn('ridgeline: saving progress in the browser failed: ' + err);
      if (again) { again = false; syncStore(); }
    });
  }
  Module.storeCommitted = syncStore;
  Module.storeSynced = function () { return !syncing && !again; };
  // Closing the tab: one last copy of whatever is not yet in the browser's storage.
  window.addEventListener('pagehide', function () { if (Module.calledRun) syncStore(); });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/persistent');
    FS.mount(IDBFS, {}, '/persistent');
    addRunDependency('persistent');
    FS.syncfs(true, function (err) {
      if (err) console.warn('ridgeline: the saved progress could not be read: ' + err);
      removeRunDependency('persistent');
    });
    var scenario = params.get('scenario');
    if (scenario) {
      // Test-only: the scenario the game plays before the window joins.
      if (params.get('store') === 'player') ENV.RIDGELINE_WEB_STORE = 'player';
      addRunDependency('scenario');
      fetch(scenario).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.text();
      }).then(function (text) {
        FS.mkdir('/scenario');
        FS.writeFile('/scenario/page.scn', text);
      }).catch(function (e) {
        console.warn('ridgeline: no scenario: ' + e);
      }).finally(function () { removeRunDependency('scenario'); });
    }
  });

  Module.gameStarted = function () {
    if (page.progress) page.progress(1, 'Ready');
    // The first frame is drawn by the frame after this one.
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        Module.firstFrameMs = performance.now();
        if (page.started) page.started();
      });
    });
  };

  // The first tap takes the whole screen (sound unlocks with it: autoResumeAudioContext below).
  function firstTouch() {
    var root = document.documentElement;
    if (!document.fullscreenElement && root.requestFullscreen && !params.has('scenario')) {
      root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
      }).catch(function () {});
    }
  }
  window.addEventListener('touchend', firstTouch, { once: true });
})();

// SDL's sound code asks the page to resume its audio context at the first gesture (emscripten's
// later releases have this helper; 3.1.6 does not): browsers keep sound locked until a touch.
function autoResumeAudioContext(context) {
  if (!context || context.state !== 'suspended') return;
  var events = ['touchend', 'mouseup', 'keydown'];
  function unlock() {
    context.resume();
    events.forEach(function (e) { document.removeEventListener(e, unlock, true); });
  }
  events.forEach(function (e) { document.addEventListener(e, unlock, true); });
}
