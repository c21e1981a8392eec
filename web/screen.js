// The screen side of the page, for sampler/screen_web.cpp: the pointer over the
// page and the images dropped or pasted onto it, whose exact pixels are the
// only ones a page can read.
var KolorvikScreen = (() => {
  'use strict';

  const Invalid = 0xFFFFFFFF;  // screen::kInvalidColour
  // The pixels held for all images together. Each image is held once, in its
  // canvas (4 bytes a pixel), and the browser keeps about as much again to
  // paint it: 40 million pixels, several full-HD or 4K screenshots or one 8K,
  // cost about 320 MB at most. One huge image would cost gigabytes and can
  // crash the tab, the program and its colour with it.
  const PixelLimit = 40e6;

  let pointer = null;  // [x, y] in CSS pixels of the viewport
  const images = [];   // bottom first: { x, y, w, h, context }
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
    // The images lie on the page, the point on the screen: the page may be scrolled.
    const px = Math.floor(x + window.scrollX);
    const py = Math.floor(y + window.scrollY);
    for (let i = images.length - 1; i >= 0; --i) {
      const m = images[i];
      if (px < m.x || py < m.y || px >= m.x + m.w || py >= m.y + m.h) continue;
      const d = m.context.getImageData(px - m.x, py - m.y, 1, 1).data;
      return (d[0] | (d[1] << 8) | (d[2] << 16)) >>> 0;
    }
    return Invalid;
  }

  function pixelsHeld() { return images.reduce((sum, m) => sum + m.w * m.h, 0); }

  // The image's size from its header: an <img> that is never shown is not
  // decoded, so a huge image is refused before it takes its memory.
  function imageSize(file) {
    return new Promise((resolve) => {
      const img = new Image();
      const url = URL.createObjectURL(file);
      const done = (size) => { URL.revokeObjectURL(url); resolve(size); };
      img.onload = () => done([img.naturalWidth, img.naturalHeight]);
      img.onerror = () => done(null);
      img.src = url;
    });
  }

  // The hint line, which also tells what became of a file (a status, so
  // screen readers announce it).
  let usualHint = null;
  function say(text) {
    const hint = document.querySelector('.hint');
    if (!hint) return;
    if (usualHint === null) usualHint = hint.textContent;
    hint.textContent = text === null ? usualHint : text;
  }

  // Shown at its own pixel size with its top-left corner where place(w, h)
  // says, in the page's coordinates, composed over the page's background,
  // exactly as it is read.
  async function showImage(file, place) {
    const name = file.name || 'The pasted image';
    if (!file.type.startsWith('image/')) {
      say(`${name}: not an image, so there is nothing to read colours from.`);
      return;
    }
    if (file.type === 'image/svg+xml') {  // drawn at any size, so no pixels of its own
      say(`${name}: an SVG drawing has no pixels of its own to read; export it as PNG and drop that.`);
      return;
    }
    const size = await imageSize(file);
    const tooMany = (w, h) => {
      if (pixelsHeld() + w * h <= PixelLimit) return false;
      say(`${name}: ${w} × ${h} pixels would pass the page's limit of 40 million pixels for all its images, ` +
        'so it was not taken.');
      return true;
    };
    if (size !== null && tooMany(size[0], size[1])) return;
    let bitmap = null;
    try {
      bitmap = await createImageBitmap(file, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    } catch (err) {
      say(`${name}: could not be decoded (damaged, or of a kind this browser cannot read).`);
      return;
    }
    if (tooMany(bitmap.width, bitmap.height)) {  // no size from its header, or several at once
      bitmap.close();
      return;
    }
    const canvas = document.createElement('canvas');
    canvas.className = 'dropped';
    document.getElementById('images').appendChild(canvas);
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const [x, y] = place(bitmap.width, bitmap.height);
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
    const m = { x, y, w: canvas.width, h: canvas.height, context, canvas };
    images.push(m);
    canvas.addEventListener('pointerdown', (e) => onImageDown(m, e));
    say(null);
  }

  // ---- moving and removing images ---------------------------------------------------

  // Dragged by the pointer anywhere on it, as a picture on a desk.
  function onImageDown(m, e) {
    if (e.button !== 0) return;
    e.preventDefault();
    const c = m.canvas;
    c.setPointerCapture(e.pointerId);
    const from = [e.pageX - m.x, e.pageY - m.y];
    const move = (ev) => {
      m.x = Math.round(ev.pageX - from[0]);
      m.y = Math.round(ev.pageY - from[1]);
      c.style.left = m.x + 'px';
      c.style.top = m.y + 'px';
    };
    const end = () => {
      c.removeEventListener('pointermove', move);
      c.removeEventListener('lostpointercapture', end);
    };
    c.addEventListener('pointermove', move);
    c.addEventListener('lostpointercapture', end);
  }

  function remove(m) {
    m.canvas.width = 0;  // its pixels go at once, not when collected
    m.canvas.remove();
    images.splice(images.indexOf(m), 1);
  }

  // Delete with the pointer over an image removes it, Shift+Delete every
  // image; the key then goes no further (not to the focused field).
  function onKeyDown(e) {
    if (e.key !== 'Delete' || pointer === null || e.ctrlKey || e.altKey || e.metaKey) return;
    const under = document.elementFromPoint(pointer[0], pointer[1]);
    const m = images.find((i) => i.canvas === under);
    if (m === undefined) return;
    e.preventDefault();
    e.stopPropagation();
    for (const gone of e.shiftKey ? images.slice() : [m]) remove(gone);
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
    const files = Array.from(e.dataTransfer.files || []);  // each one shown, or said why not
    if (files.length === 0) return;
    e.preventDefault();
    trackPointer(e);
    let [x, y] = [pointer[0] + window.scrollX, pointer[1] + window.scrollY];  // on the page
    for (const f of files) {  // several at once: side by side, none hidden
      const at = [x, y];
      showImage(f, () => at);
      x += 16;
      y += 16;
    }
  }

  function onPaste(e) {
    const files = imageFiles(e.clipboardData && e.clipboardData.files);
    if (files.length === 0) return;  // text goes to the field as usual
    e.preventDefault();
    showImage(files[0], pastedPlace);
  }

  // At the pointer; but pasted with the pointer on the panel (just clicked
  // into a field) or nowhere yet, beside the panel on the side with room,
  // level with it as far as the screen allows.
  function pastedPlace(w, h) {
    const [sx, sy] = [window.scrollX, window.scrollY];
    const panel = KolorvikPage.windowRect();
    if (pointer !== null && (panel === null || !KolorvikPage.covers(pointer[0], pointer[1]))) {
      return [pointer[0] + sx, pointer[1] + sy];
    }
    if (panel === null) return [sx, sy];
    const view = document.documentElement;
    const gap = 16;
    const right = view.clientWidth - panel.right - gap;
    const left = panel.left - gap;
    const x = w <= right || right >= left ? panel.right + gap : Math.max(0, panel.left - gap - w);
    const y = Math.max(0, Math.min(panel.top, view.clientHeight - h));
    return [Math.round(x + sx), Math.round(y + sy)];
  }

  // The page's colour as it is once the window shows, also for an image that
  // comes before (the page is not painted until then).
  function pageBackground() {
    const rgb = getComputedStyle(document.documentElement).getPropertyValue('--page').match(/\d+/g);
    return rgb && rgb.length >= 3 ? rgb.slice(0, 3).map(Number) : [255, 255, 255];
  }

  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('pointermove', trackPointer, true);
  window.addEventListener('pointerdown', trackPointer, true);
  window.addEventListener('dragover', onDragOver);
  window.addEventListener('drop', onDrop);
  window.addEventListener('paste', onPaste);

  return { readPointer, pixel };
})();
