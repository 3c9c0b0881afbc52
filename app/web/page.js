// The page's side of the game (runs before the game's code): the arguments from the page's address,
// the saves on the browser's storage, and the automation entry point.

// "?seed=7&skip-intro" becomes --seed 7 --skip-intro.
Module['arguments'] = Module['arguments'] || (function () {
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  return args;
})();

// ---- saves: IndexedDB under /saves, written back after every frame that changed a file there ----
var toviSaves = { dirty: false, syncing: false, written: 0, failed: '' };

function toviUnderSaves(path) {
  return typeof path === 'string' && (path === '/saves' || path.indexOf('/saves/') === 0);
}

function toviTrackSaves() {
  function wrap(name, pathOf) {
    var real = FS[name];
    FS[name] = function () {
      try {
        if (toviUnderSaves(pathOf.apply(null, arguments))) toviSaves.dirty = true;
      } catch (e) {}
      return real.apply(this, arguments);
    };
  }
  var byPath = function (p) { return typeof p === 'string' ? p : (p && FS.getPath(p)); };
  var byStream = function (s) { return s && s.path; };
  var byFd = function (fd) { var s = FS.getStream(fd); return s && s.path; };
  wrap('write', byStream);
  wrap('open', function (p, flags) { return (typeof flags === 'number' && (flags & 3) === 0) ? '' : byPath(p); });
  wrap('unlink', byPath);
  wrap('rename', function (a, b) { return toviUnderSaves(a) ? a : b; });
  wrap('truncate', byPath);
  wrap('ftruncate', byFd);
  wrap('mkdir', byPath);
  wrap('rmdir', byPath);
}

Module['persistSaves'] = function () {
  if (!toviSaves.dirty || toviSaves.syncing) return;
  toviSaves.dirty = false;
  toviSaves.syncing = true;
  FS.syncfs(false, function (err) {
    toviSaves.syncing = false;
    if (err) {
      toviSaves.failed = String(err);
      toviSaves.dirty = true;  // tried again after the next frame
      console.warn('tovimart: the saves could not be written to the browser storage: ' + err);
    } else {
      toviSaves.failed = '';
      toviSaves.written++;
    }
  });
};
Module['saves'] = toviSaves;
Module['postMainLoop'] = function () { Module['persistSaves'](); };

Module['mountSaves'] = function () {
  // Asks the browser to keep the saves under storage pressure (granted or not, the game goes on).
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  if (Module['setStatus']) Module['setStatus']('Reading your saved game…');
  FS.syncfs(true, function (err) {
    if (err) console.warn('tovimart: the browser storage could not be read: ' + err);
    toviTrackSaves();
    Module.ccall('tovi_web_start', null, [], []);
  });
};

addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') Module['persistSaves']();
});
addEventListener('pagehide', function () { Module['persistSaves'](); });

// Sound: browsers start audio only after a user's gesture; SDL resumes its audio context at the
// first touch, key or click (Emscripten's autoResumeAudioContext).

// ---- automation: one request line in, the reply line out ----
Module['request'] = function (line) {
  var reply = Module.ccall('tovi_web_request', 'string', ['string'], [line]);
  Module['persistSaves']();
  return reply;
};

Module['started'] = function () {
  Module['startedAt'] = performance.now();
  if (Module['onGameStarted']) Module['onGameStarted']();
};
Module['ended'] = function () {
  Module['persistSaves']();
  if (Module['onGameEnded']) Module['onGameEnded']();
};
Module['showProblem'] = function (text) {
  if (Module['onProblem']) Module['onProblem'](text);
};
