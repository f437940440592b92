// Runs inside the module before main: the saved progress folder on IndexedDB (loaded before main,
// once no other tab plays on it, and written back after every frame that changed it and when the page
// hides), and a scripted run's file.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  addRunDependency('ivr-data');
  playAlone(storeDir, function () { loadStore(function () { removeRunDependency('ivr-data'); }); });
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

// The saved progress folder: its path is also the name of its browser database. Stores of earlier
// builds lived in /data, a name any page of the site could have taken.
var storeDir = Module['ivrStoreDir'] || '/iron-viper-raid';
var legacyDir = Module['ivrLegacyStoreDir'] || null;

// Two tabs on one store would each write their own copy of it back: the game plays in one tab at a
// time, and a second tab waits (saying why) until the first is closed.
function playAlone(name, start) {
  if (!navigator.locks) { start(); return; }
  var hold = function () { start(); return new Promise(function () {}); };
  navigator.locks.request('iron-viper-raid:' + name, { ifAvailable: true }, function (lock) {
    if (lock) return hold();
    if (Module['onWaitForOtherTab']) Module['onWaitForOtherTab']();
    navigator.locks.request('iron-viper-raid:' + name, function () {
      if (Module['onOtherTabGone']) Module['onOtherTabGone']();
      return hold();
    });
  });
}

function loadStore(done) {
  // Asked once the game plays here; a browser that grants it does not clear the store to make room.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function (granted) { Module['ivrPersisted'] = granted; }, function () {});
  }
  FS.mkdir(storeDir);
  FS.mount(IDBFS, {}, storeDir);
  FS.syncfs(true, function (err) {
    if (err) console.warn('saved progress could not be read from the browser storage:', err);
    var hasStore = !err && FS.readdir(storeDir).indexOf('progress.db') >= 0;
    var finish = function () { seen = stamp(); done(); };
    if (hasStore || err || !legacyDir) { finish(); return; }
    legacyExists(function (there) { if (there) moveLegacyStore(finish); else finish(); });
  });
}

// Whether the earlier builds' database is there (opening it to look would make it).
function legacyExists(answer) {
  if (!indexedDB.databases) { answer(true); return; }
  indexedDB.databases().then(function (all) {
    answer(all.some(function (db) { return db.name === legacyDir; }));
  }, function () { answer(true); });
}

// Copies the earlier builds' store into the game's own folder, and removes the old database only
// once the copy is in the browser's storage.
function moveLegacyStore(done) {
  FS.mkdir(legacyDir);
  FS.mount(IDBFS, {}, legacyDir);
  FS.syncfs(true, function (err) {
    var names = err ? [] : FS.readdir(legacyDir).filter(function (n) {
      return n !== '.' && n !== '..' && FS.isFile(FS.stat(legacyDir + '/' + n).mode);
    });
    names.forEach(function (n) { FS.writeFile(storeDir + '/' + n, FS.readFile(legacyDir + '/' + n)); });
    FS.syncfs(false, function (err2) {
      if (err || err2) {
        console.warn('saved progress of an earlier version could not be moved:', err || err2);
      } else {
        if (names.length) console.log('saved progress moved from ' + legacyDir + ' to ' + storeDir);
        FS.unmount(legacyDir);
        var open = IDBFS.dbs && IDBFS.dbs[legacyDir];
        if (open) { open.close(); delete IDBFS.dbs[legacyDir]; }
        indexedDB.deleteDatabase(legacyDir);
      }
      done();
    });
  });
}

var seen = '', syncing = false, syncAgain = false, frames = 0;

// Names, sizes and change times of the saved files: what a sync would have to write.
function stamp() {
  try {
    return FS.readdir(storeDir).filter(function (n) { return n !== '.' && n !== '..'; }).map(function (n) {
      var s = FS.stat(storeDir + '/' + n);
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
