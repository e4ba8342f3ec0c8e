// The page's side of the game: the emscripten module's settings, the game's
// options from the address, the IndexedDB-backed save folder, the sound
// unlocked by the first touch, and the service worker that keeps the game
// for offline play. Loaded before the data package and the game's code.
"use strict";

(function () {
  var status = document.getElementById("status");
  var canvas = document.getElementById("canvas");

  // The game's command line comes from ?args=... (words separated by spaces
  // or "+"), e.g. ?args=--play+vanilla:0:2+--autoplay.
  function argumentsFromAddress() {
    var raw = new URLSearchParams(window.location.search).get("args");
    if (!raw) return [];
    return raw.split(/\s+/).filter(function (w) { return w.length > 0; });
  }

  // The save folder lives in IndexedDB. It is read into the in-memory file
  // system before the game starts, so the game's boot finds the save there.
  function mountUserFolder() {
    FS.mkdir("/user");
    FS.mount(IDBFS, {}, "/user");
    Module.addRunDependency("user-folder");
    FS.syncfs(true, function (err) {
      if (err) console.warn("storage: cannot read the save folder from IndexedDB: " + err);
      Module.removeRunDependency("user-folder");
    });
  }

  // Browsers keep sound suspended until the player touches the page. Every
  // touch, click or key resumes it if it is still suspended (SDL's own
  // listener covers the first one; this one covers contexts made later).
  function unlockSound() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === "suspended" && !document.hidden) ctx.resume();
  }
  ["touchstart", "touchend", "pointerdown", "keydown"].forEach(function (type) {
    window.addEventListener(type, unlockSound, { capture: true, passive: true });
  });

  // A long press on the lane buttons must not open a menu or select text.
  ["contextmenu", "selectstart", "dragstart"].forEach(function (type) {
    window.addEventListener(type, function (e) { e.preventDefault(); });
  });

  // The tracks are not in the core package: they are fetched one after the
  // other once the game runs (the service worker keeps them) and written into
  // the data folder, where the game picks each up the first time it plays it.
  // Until then a track keeps time silently. window.tumblepawTracks counts
  // them for the page's tests.
  window.tumblepawTracks = { total: 0, arrived: 0, failed: 0 };
  function fetchTracks() {
    fetch("music.json").then(function (r) { return r.json(); }).then(function (list) {
      window.tumblepawTracks.total = list.length;
      var next = function (i) {
        if (i >= list.length) return;
        fetch(list[i]).then(function (r) {
          if (!r.ok) throw new Error(r.status + " " + r.statusText);
          return r.arrayBuffer();
        }).then(function (buf) {
          var path = "/" + list[i];
          FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
          FS.writeFile(path, new Uint8Array(buf));
          window.tumblepawTracks.arrived++;
        }).catch(function (err) {
          window.tumblepawTracks.failed++;
          console.warn("page: cannot fetch " + list[i] + " (" + err + ")");
        }).then(function () { next(i + 1); });
      };
      next(0);
    }).catch(function (err) { console.warn("page: no track list (" + err + ")"); });
  }

  window.Module = {
    canvas: canvas,
    arguments: argumentsFromAddress(),
    preRun: [mountUserFolder],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      if (status) status.textContent = text;
    },
    monitorRunDependencies: function (left) {
      if (status) status.textContent = left > 0 ? "Loading…" : "";
    },
    onRuntimeInitialized: function () {
      if (status) status.remove();
      status = null;
      window.tumblepawStarted = performance.now();
      fetchTracks();
    },
  };

  // Offline play after the first visit (not from file:// or a plain http
  // address other than this machine, where browsers refuse service workers).
  if ("serviceWorker" in navigator && window.isSecureContext && !/[?&]nosw\b/.test(location.search)) {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("service_worker.js").catch(function (err) {
        console.warn("page: no offline copy (" + err + ")");
      });
    });
  }
})();
