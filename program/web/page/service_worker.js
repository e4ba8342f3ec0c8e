// Keeps the game for offline play: the first visit caches the page, the code
// and the core data package at once, and the tracks as the page fetches
// them; later visits are served from the cache (the network is asked only for
// what is not there). A new build has a new version: its files are cached
// anew and the old cache is dropped.
"use strict";

const VERSION = "__VERSION__";
const CACHE = "tumblepaw-" + VERSION;
const CORE_FILES = __CORE_FILES__;
const MUSIC_FILES = __MUSIC_FILES__;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(CORE_FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("tumblepaw-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => {
        if (hit) return hit;
        return fetch(request).then((response) => {
          // Tracks and other files of this site are kept once fetched.
          if (response.ok && response.type === "basic") cache.put(request, response.clone());
          return response;
        });
      })));
});

// Not used directly; listed so a test or a person can see what is cached.
self.tumblepawMusic = MUSIC_FILES;
