// The page kept for use offline: its files, cached under a version that is a
// hash of their content, both written in by the build (cmake/page_worker.cmake).
// A new build is a new worker, which the browser installs at the next visit
// with the server up: it caches that build's files whole and drops the old.
// The files come from the server while it answers (asked whether they are
// still current, past the HTTP cache's guesses), so that a visit shows the
// build it serves, and from the cache when it does not.
/* eslint-env serviceworker */
'use strict';

const Version = '@PAGE_VERSION@';
const Files = '@PAGE_FILES@'.split(' ');
const Kept = 'kolorvik-' + Version;
const Scope = new URL('./', self.location).pathname;

self.addEventListener('install', (e) => {
  // Past the HTTP cache: what is kept is this build's, not an older copy.
  const fresh = Files.map((f) => new Request(f, { cache: 'reload' }));
  e.waitUntil(caches.open(Kept).then((c) => c.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  const old = (name) => name.startsWith('kolorvik-') && name !== Kept;
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter(old).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== self.location.origin || !url.pathname.startsWith(Scope)) return;
  const file = url.pathname.slice(Scope.length) || 'index.html';
  if (!Files.includes(file)) return;
  e.respondWith(fetch(e.request, { cache: 'no-cache' }).catch((err) => caches.open(Kept)
    .then((c) => c.match(file))
    .then((kept) => kept || Promise.reject(err))));
});
