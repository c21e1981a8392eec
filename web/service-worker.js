// The page kept for use offline: its files, cached under a version that is a
// hash of their content, both written in by the build (cmake/page_worker.cmake).
// A new build is a new worker (a return to an earlier build too), which the
// browser installs at the next visit with the server up: it caches that
// build's files whole, and only once they are all in does it take over and
// drop the old ones, so that a failed install leaves the old build working.
// index.html comes from the server while it answers (asked whether it is
// still current, past the HTTP cache's guesses), so that a visit shows the
// build it serves, and from the cache when it does not. Every other file's
// name carries its content's hash: the kept copy is that file, when there is
// one, and any other build's file is asked of the server as it is.
/* eslint-env serviceworker */
'use strict';

const Version = '@PAGE_VERSION@';
const Files = '@PAGE_FILES@'.split(' ');
const Kept = 'kolorvik-' + Version;
const Scope = new URL('./', self.location).pathname;

self.addEventListener('install', (e) => {
  // Past the HTTP cache: what is kept is this build's, not an older copy.
  const fresh = Files.map((f) => new Request(f, { cache: 'reload' }));
  e.waitUntil(caches.open(Kept)
    .then((c) => c.addAll(fresh))
    .then(() => self.skipWaiting(), (err) => caches.delete(Kept).then(() => Promise.reject(err))));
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
  const kept = () => caches.open(Kept).then((c) => c.match(file));
  if (file !== 'index.html') {
    e.respondWith(kept().then((found) => found || fetch(e.request)));
    return;
  }
  e.respondWith(fetch(e.request, { cache: 'no-cache' }).catch((err) => kept()
    .then((found) => found || Promise.reject(err))));
});
