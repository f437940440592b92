// Runs inside the module before main: the saved progress folder on IndexedDB (loaded before main,
// written back after every frame that changed it and when the page hides), and a scripted run's file.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('ivr-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('saved progress could not be read from the browser storage:', err);
    seen = stamp();
    removeRunDependency('ivr-data');
  });
  if (Module['ivrScript']) {
    addRunDependency('ivr-script');
    Module['ivrScript'].then(function (text) {
      FS.mkdir('/run');
      FS.writeFile('/run/script.txt', text);
      removeRunDependency('ivr-script');
    }, function (err) {
      console.error('the scripted run could not be read: ' + err.message);
    });
  }
});

var seen = '', syncing = false, syncAgain = false, frames = 0;

// Names, sizes and change times of the saved files: what a sync would have to write.
function stamp() {
  try {
    return FS.readdir('/data').filter(function (n) { return n !== '.' && n !== '..'; }).map(function (n) {
      var s = FS.stat('/data/' + n);
      return n + ':' + s.size + ':' + s.mtime.getTime();
    }).join('|');
  } catch (e) {
    return '';
  }
}

function syncStore() {
  if (syncing) { syncAgain = true; return; }
  syncing = true;
  seen = stamp();
  FS.syncfs(false, function (err) {
    syncing = false;
    if (err) console.warn('saved progress could not be written to the browser storage:', err);
    if (syncAgain) { syncAgain = false; syncStore(); }
    else if (Module['onStoreSynced']) Module['onStoreSynced']();
  });
}
Module['ivrSync'] = syncStore;
// True once everything the game saved is in the browser's storage (starting the write if it is not).
Module['ivrStoreSettled'] = function () {
  if (!syncing && stamp() !== seen) syncStore();
  return !syncing && !syncAgain && stamp() === seen;
};

Module['postMainLoop'] = function () {
  if (frames++ === 0 && Module['onFirstFrame']) Module['onFirstFrame']();
  Module['ivrFrames'] = frames;
  if (stamp() !== seen) syncStore();
};
