// The screen side of the page, for sampler/screen_web.cpp: the pointer over the
// page and the images dropped or pasted onto it, whose exact pixels are the
// only ones a page can read.
var KolorvikScreen = (() => {
  'use strict';

  const Invalid = 0xFFFFFFFF;  // screen::kInvalidColour

  let pointer = null;  // [x, y] in CSS pixels of the viewport
  const images = [];   // bottom first: { x, y, w, h, data }
  let background = null;  // the page's colour under images, read when the first one comes

  // ---- the pointer -----------------------------------------------------------------

  function trackPointer(e) { pointer = [Math.floor(e.clientX), Math.floor(e.clientY)]; }

  // False before the pointer has been over the page at all.
  function readPointer(xy, heap) {
    if (pointer === null) return 0;
    heap[xy >> 2] = pointer[0];
    heap[(xy >> 2) + 1] = pointer[1];
    return 1;
  }

  // ---- the pixels: the images on the page -------------------------------------------

  function pixel(x, y) {
    const view = document.documentElement;
    if (x < 0 || y < 0 || x >= view.clientWidth || y >= view.clientHeight) return Invalid;
    if (KolorvikPage.covers(x, y)) return Invalid;
    for (let i = images.length - 1; i >= 0; --i) {
      const m = images[i];
      if (x < m.x || y < m.y || x >= m.x + m.w || y >= m.y + m.h) continue;
      const at = ((y - m.y) * m.w + (x - m.x)) * 4;
      return (m.data[at] | (m.data[at + 1] << 8) | (m.data[at + 2] << 16)) >>> 0;
    }
    return Invalid;
  }

  // Shown at its own pixel size with its top-left corner at (x, y), composed
  // over the page's background, exactly as it is read.
  async function showImage(file, x, y) {
    let bitmap = null;
    try {
      bitmap = await createImageBitmap(file, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    } catch (err) {
      return;  // not an image the browser can decode
    }
    const canvas = document.createElement('canvas');
    canvas.className = 'dropped';
    document.getElementById('images').appendChild(canvas);
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    canvas.style.left = x + 'px';
    canvas.style.top = y + 'px';
    canvas.style.width = bitmap.width + 'px';
    canvas.style.height = bitmap.height + 'px';
    canvas.setAttribute('aria-label', file.name || 'Pasted image');
    canvas.setAttribute('role', 'img');
    const context = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
    context.imageSmoothingEnabled = false;
    if (background === null) background = pageBackground();
    context.fillStyle = `rgb(${background.join(', ')})`;
    context.fillRect(0, 0, bitmap.width, bitmap.height);
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    images.push({ x, y, w: canvas.width, h: canvas.height, data });
  }

  function imageFiles(list) {
    return Array.from(list || []).filter((f) => f.type.startsWith('image/'));
  }

  function onDragOver(e) {
    if (!e.dataTransfer || !Array.from(e.dataTransfer.types).includes('Files')) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
    trackPointer(e);
  }

  function onDrop(e) {
    if (!e.dataTransfer) return;
    const files = imageFiles(e.dataTransfer.files);
    if (files.length === 0) return;
    e.preventDefault();
    trackPointer(e);
    let [x, y] = pointer;
    for (const f of files) {  // several at once: side by side, none hidden
      showImage(f, x, y);
      x += 16;
      y += 16;
    }
  }

  function onPaste(e) {
    const files = imageFiles(e.clipboardData && e.clipboardData.files);
    if (files.length === 0) return;  // text goes to the field as usual
    e.preventDefault();
    const [x, y] = pointer !== null ? pointer : [0, 0];
    showImage(files[0], x, y);
  }

  function pageBackground() {
    const rgb = getComputedStyle(document.body).backgroundColor.match(/\d+/g);
    return rgb && rgb.length >= 3 ? rgb.slice(0, 3).map(Number) : [255, 255, 255];
  }

  window.addEventListener('pointermove', trackPointer, true);
  window.addEventListener('pointerdown', trackPointer, true);
  window.addEventListener('dragover', onDragOver);
  window.addEventListener('drop', onDrop);
  window.addEventListener('paste', onPaste);

  return { readPointer, pixel };
})();
