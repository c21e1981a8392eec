// Once the page has loaded and its first frame is drawn, its service worker
// (service-worker.js, written by the build) keeps its files so that it opens
// and works with the server gone; registered then, it costs the start
// nothing. Opened as a file, or where the browser has no workers (not a
// secure context), the page runs as it is.
if (location.protocol !== 'file:' && 'serviceWorker' in navigator) {
  window.addEventListener('load', () => KolorvikPage.afterFrame(() => {
    navigator.serviceWorker.register('service-worker.js', { updateViaCache: 'none' }).catch((err) => {
      console.warn('Kolorvik is not kept for use offline:', String(err));
    });
  }));
}
