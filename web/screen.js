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
    if (message !== null && onMessage(x, y)) return Invalid;  // what shows there is the message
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

  // The image's size from its header, read from its first bytes for the
  // usual kinds (PNG, JPEG, GIF, BMP, WebP), or else from an <img> that is never
  // shown, which the browser does not decode: either way a huge image is
  // refused before it takes its memory. Null when there is no size to read.
  async function imageSize(file, firstBytes) {
    const size = headerSize(new DataView(await firstBytes));
    return size !== undefined ? size : imgSize(file);
  }

  // A file's first bytes, where its header is; read ahead for the files that
  // wait, since each read takes a while to come and costs little memory.
  function firstBytes(file) { return file.slice(0, 64 * 1024).arrayBuffer().catch(() => new ArrayBuffer(0)); }

  // [w, h], null for a header that is damaged, undefined for a kind not read here.
  function headerSize(d) {
    const n = d.byteLength;
    const u8 = (at) => (at < n ? d.getUint8(at) : -1);
    const tag = (at, text) => [...text].every((ch, i) => u8(at + i) === ch.charCodeAt(0));
    if (tag(0, '\x89PNG\r\n\x1a\n')) return n >= 24 && tag(12, 'IHDR') ? [d.getUint32(16), d.getUint32(20)] : null;
    if (tag(0, 'GIF8')) return n >= 10 ? [d.getUint16(6, true), d.getUint16(8, true)] : null;
    if (tag(0, 'BM')) return n >= 26 ? [Math.abs(d.getInt32(18, true)), Math.abs(d.getInt32(22, true))] : null;
    if (tag(0, 'RIFF') && tag(8, 'WEBP')) {
      if (tag(12, 'VP8X') && n >= 30) {
        return [1 + (u8(24) | (u8(25) << 8) | (u8(26) << 16)), 1 + (u8(27) | (u8(28) << 8) | (u8(29) << 16))];
      }
      if (tag(12, 'VP8L') && n >= 25) {
        const bits = d.getUint32(21, true);
        return [1 + (bits & 0x3FFF), 1 + ((bits >> 14) & 0x3FFF)];
      }
      if (tag(12, 'VP8 ') && n >= 30) return [d.getUint16(26, true) & 0x3FFF, d.getUint16(28, true) & 0x3FFF];
      return undefined;
    }
    if (u8(0) === 0xFF && u8(1) === 0xD8) {  // JPEG: the frame's header, after whatever segments come first
      let at = 2;
      while (at + 9 < n) {
        if (u8(at) !== 0xFF) return null;
        const marker = u8(at + 1);
        if (marker === 0xFF) { at += 1; continue; }  // fill
        const isFrame = marker >= 0xC0 && marker <= 0xCF && marker !== 0xC4 && marker !== 0xC8 && marker !== 0xCC;
        if (isFrame) return [d.getUint16(at + 7), d.getUint16(at + 5)];
        at += 2 + d.getUint16(at + 2);
      }
      return undefined;  // past the bytes read: the browser's own look
    }
    return undefined;
  }

  function imgSize(file) {
    return new Promise((resolve) => {
      const img = new Image();
      const url = URL.createObjectURL(file);
      const done = (size) => { URL.revokeObjectURL(url); resolve(size); };
      img.onload = () => done([img.naturalWidth, img.naturalHeight]);
      img.onerror = () => done(null);
      img.src = url;
    });
  }

  // ---- what became of the files: a message where they were given -------------------

  // One message at a time, for the files of the last drop, paste or pick, above
  // everything on the page (the top layer) and beside the point they were given
  // at, in the page's own text; it stays while the pointer is on it and goes
  // after time enough to read it, or at a click. Screen readers hear it as an
  // alert. The hint keeps the usual help.
  let message = null;
  let messageTimer = 0;

  function onMessage(x, y) {
    const r = message.getBoundingClientRect();
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  }

  function hideMessage() {
    clearTimeout(messageTimer);
    if (message === null) return;
    if (message.matches(':popover-open')) message.hidePopover();
    message.remove();
    message = null;
  }

  // For the same files again (more of them refused), the message grows in
  // place rather than coming anew.
  function showMessage(at, lines, about) {
    if (message === null || message.about !== about) {
      hideMessage();
      message = document.createElement('div');
      message.className = 'message';
      message.setAttribute('role', 'alert');
      message.popover = 'manual';
      message.about = about;
      message.addEventListener('click', hideMessage);
      document.body.appendChild(message);
      message.showPopover();
    }
    clearTimeout(messageTimer);
    message.replaceChildren(...lines.map((line) => {
      const p = document.createElement('p');
      p.textContent = line;
      return p;
    }));
    const view = document.documentElement;
    const gap = 12;
    const w = message.offsetWidth;
    const h = message.offsetHeight;
    const left = at[0] + gap + w <= view.clientWidth ? at[0] + gap : Math.max(0, at[0] - gap - w);
    const top = at[1] + gap + h <= view.clientHeight ? at[1] + gap : Math.max(0, at[1] - gap - h);
    message.style.left = left + 'px';
    message.style.top = top + 'px';
    // About a word in 0.4 s, at least 6 s, at most a minute.
    const readFor = Math.min(60000, Math.max(6000, 70 * lines.join(' ').length));
    const later = () => {
      messageTimer = setTimeout(() => (message && message.matches(':hover') ? later() : hideMessage()), readFor);
    };
    later();
  }

  // The files of one drop, paste or pick: each refused one named with why,
  // said as soon as it is known (once a frame: refusals come fast).
  function batch(at, count) {
    const refused = [];
    let due = false;
    const files = {};
    const say = () => {
      due = false;
      const head = count > 1 ? [`${refused.length} of ${count} files not taken:`] : [];
      showMessage(at, head.concat(refused), files);
    };
    return {
      shown: 0,
      refuse(name, why) {
        refused.push(`${name}: ${why}`);
        if (!due) requestAnimationFrame(say);
        due = true;
      },
    };
  }

  // ---- taking files, one after another ------------------------------------------------

  // Files wait their turn in the order given: each is measured from its header
  // and refused if it would pass the limit, and only then decoded, one at a
  // time, so that no more is ever decoded than the limit and one image.
  const waiting = [];  // { file, head: its first bytes to come, place, from }
  let working = false;

  function take(files, place, at) {
    hideMessage();  // it was about other files
    const from = batch(at, files.length);
    for (const file of files) waiting.push({ file, head: firstBytes(file), place, from });
    if (!working) takeNext();
  }

  async function takeNext() {
    working = true;
    while (waiting.length > 0) {
      const { file, head, place, from } = waiting.shift();
      const why = await showImage(file, head, (w, h) => place(w, h, from.shown));
      if (why === null) from.shown += 1;
      else from.refuse(file.name || 'The pasted image', why);
    }
    working = false;
  }

  function passesLimit(w, h) { return pixelsHeld() + w * h > PixelLimit; }

  function tooMany(w, h) {
    return `${w} × ${h} pixels would pass the page's limit of 40 million pixels for all its images ` +
      `(${Math.round(pixelsHeld() / 1e6)} million held), so it was not taken.`;
  }

  // Shown at its own pixel size with its top-left corner where place(w, h)
  // says, in the page's coordinates, composed over the page's background,
  // exactly as it is read; null, or why not.
  async function showImage(file, head, place) {
    if (!file.type.startsWith('image/')) return 'not an image, so there is nothing to read colours from.';
    if (file.type === 'image/svg+xml') {  // drawn at any size, so no pixels of its own
      return 'an SVG drawing has no pixels of its own to read; export it as PNG and drop that.';
    }
    const size = await imageSize(file, head);
    if (size !== null && passesLimit(size[0], size[1])) return tooMany(size[0], size[1]);
    let bitmap = null;
    try {
      bitmap = await createImageBitmap(file, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    } catch (err) {
      return 'could not be decoded (damaged, or of a kind this browser cannot read).';
    }
    if (passesLimit(bitmap.width, bitmap.height)) {  // no size from its header
      const why = tooMany(bitmap.width, bitmap.height);
      bitmap.close();
      return why;
    }
    const canvas = document.createElement('canvas');
    canvas.className = 'dropped';
    document.getElementById('images').appendChild(canvas);
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const [x, y] = place(bitmap.width, bitmap.height).map((v) => Math.max(0, v));
    canvas.style.left = x + 'px';
    canvas.style.top = y + 'px';
    canvas.style.width = bitmap.width + 'px';
    canvas.style.height = bitmap.height + 'px';
    canvas.setAttribute('aria-label', file.name || 'Pasted image');
    canvas.setAttribute('aria-roledescription', 'image: arrow keys move it, Delete removes it');
    canvas.setAttribute('role', 'img');
    canvas.tabIndex = 0;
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
    canvas.addEventListener('keydown', (e) => onImageKey(m, e));
    return null;
  }

  // ---- moving and removing images ---------------------------------------------------

  // Never past the page's top or left edge, where it could not be seen or
  // reached again; the page grows to the right and down as it goes there.
  function moveTo(m, x, y) {
    m.x = Math.max(0, Math.round(x));
    m.y = Math.max(0, Math.round(y));
    m.canvas.style.left = m.x + 'px';
    m.canvas.style.top = m.y + 'px';
  }

  // Dragged by the pointer anywhere on it, as a picture on a desk.
  function onImageDown(m, e) {
    if (e.button !== 0) return;
    e.preventDefault();
    const c = m.canvas;
    c.setPointerCapture(e.pointerId);
    const from = [e.pageX - m.x, e.pageY - m.y];
    const move = (ev) => moveTo(m, ev.pageX - from[0], ev.pageY - from[1]);
    const end = () => {
      c.removeEventListener('pointermove', move);
      c.removeEventListener('lostpointercapture', end);
    };
    c.addEventListener('pointermove', move);
    c.addEventListener('lostpointercapture', end);
  }

  // Its pixels leave the limit at once, as they leave the page.
  function remove(m) {
    m.canvas.width = 0;  // its pixels go at once, not when collected
    m.canvas.remove();
    images.splice(images.indexOf(m), 1);
  }

  // A focused image: the arrow keys move it by a pixel (by 10 with Shift),
  // Delete removes it and gives the focus to the image below, or to the
  // "Open image" button when it was the last.
  const Steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  function onImageKey(m, e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    const step = Steps[e.key];
    if (step !== undefined) {
      const by = e.shiftKey ? 10 : 1;
      moveTo(m, m.x + step[0] * by, m.y + step[1] * by);
      m.canvas.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    } else if (e.key === 'Delete' && !e.shiftKey) {
      const at = images.indexOf(m);
      remove(m);
      const next = images[Math.min(at, images.length - 1)];
      if (next) next.canvas.focus();
      else if (openButton()) openButton().focus();
    } else {
      return;
    }
    e.preventDefault();
    e.stopPropagation();
  }

  // Delete with the pointer over an image removes it, Shift+Delete every
  // image; the key then goes no further (not to the focused field). A
  // focused image takes its own keys (above).
  function onKeyDown(e) {
    if (e.key !== 'Delete' || pointer === null || e.ctrlKey || e.altKey || e.metaKey) return;
    if (images.some((i) => i.canvas === document.activeElement) && !e.shiftKey) return;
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
    const at = [pointer[0] + window.scrollX, pointer[1] + window.scrollY];  // on the page
    // Several at once: side by side, none hidden.
    take(files, (w, h, before) => [at[0] + 16 * before, at[1] + 16 * before], pointer.slice());
  }

  function onPaste(e) {
    const files = imageFiles(e.clipboardData && e.clipboardData.files);
    if (files.length === 0) return;  // text goes to the field as usual
    e.preventDefault();
    const at = pointer !== null ? pointer.slice() : [0, 0];
    take(files.slice(0, 1), (w, h) => pastedPlace(w, h, true), at);
  }

  // ---- the "Open image" button: the file picker, under the rules of a drop ----------

  function openButton() { return document.querySelector('.hint .open'); }

  let picker = null;
  function onOpen() {
    if (picker === null) {
      picker = document.createElement('input');
      picker.type = 'file';
      picker.accept = 'image/*';
      picker.multiple = true;
      picker.hidden = true;
      picker.addEventListener('change', onPicked);
      document.body.appendChild(picker);
    }
    picker.value = '';
    picker.click();
  }

  // Beside the panel, as a paste with the pointer on it; the first one taken
  // gets the focus, so that the keyboard can move or remove it at once.
  function onPicked() {
    const files = Array.from(picker.files || []);
    if (files.length === 0) return;
    const r = openButton().getBoundingClientRect();
    const before = images.length;
    take(files, (w, h, shown) => pastedPlace(w, h, false).map((v) => v + 16 * shown), [r.left, r.top]);
    const focusFirst = () => {
      if (working) {
        setTimeout(focusFirst, 50);
      } else if (images.length > before) {
        images[before].canvas.focus({ preventScroll: true });
      }
    };
    focusFirst();
  }

  // At the pointer; but pasted with the pointer on the panel (just clicked
  // into a field) or nowhere yet, beside the panel on the side with room,
  // level with it as far as the screen allows.
  function pastedPlace(w, h, byPointer) {
    const [sx, sy] = [window.scrollX, window.scrollY];
    const panel = KolorvikPage.windowRect();
    if (byPointer && pointer !== null && (panel === null || !KolorvikPage.covers(pointer[0], pointer[1]))) {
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
  const open = openButton();
  if (open) open.addEventListener('click', onOpen);

  return { readPointer, pixel };
})();
