// The page under the WebAssembly program: it draws the panel and its controls
// for ui/toolkit_web.cpp, queues what the user does for the program's wait,
// runs the modal box, and keeps the images dropped or pasted onto the page
// whose pixels sampler/screen_web.cpp reads. The build puts it ahead of the
// runtime in kolorvik.js as it stands (no optimizer touches it).

// The runtime's settings: the page hears of the program's end and exit code.
var Module = {
  onExit: (code) => KolorvikPage.ended(code),
  onAbort: (what) => KolorvikPage.failed(String(what)),
  // index.html starts fetching and compiling kolorvik.wasm as soon as it is
  // read, while the rest of the page loads; here it is only instantiated.
  // Compiled already, it is instantiated at once and the program builds its
  // window in this same task, before the browser renders a frame without it.
  instantiateWasm: (imports, receive) => {
    let instance = null;
    if (window.kolorvikCompiled) {
      try {
        instance = new WebAssembly.Instance(window.kolorvikCompiled, imports);
      } catch (err) {
        instance = null;  // not allowed here: as below
      }
    }
    if (instance !== null) {
      receive(instance);
      return {};
    }
    const compiled = window.kolorvikWasm ||
      fetch('kolorvik.wasm').then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes));
    compiled.then((module) => WebAssembly.instantiate(module, imports))
      .then((instance) => receive(instance), (err) => KolorvikPage.failed(String(err)));
    return {};
  },
};

var KolorvikPage = (() => {
  'use strict';

  // Numbers shared with toolkit_web.cpp.
  const Kind = { Label: 0, Slider: 1, Edit: 2, Canvas: 3, List: 4 };
  const Message = { Change: 1, Slider: 2, Key: 3, Tab: 4, Close: 5 };
  const SliderAction = { StepLeft: 1, StepRight: 2, PageLeft: 3, PageRight: 4, Drag: 5, End: 6 };
  const LabelStyle = ['plain', 'centred', 'sunken'];
  const ReadOnly = 1;
  const Invalid = 0xFFFFFFFF;
  const FunctionKeys = { F1: 1, F4: 4, F5: 5, F6: 6, F7: 7, F8: 8 };

  // Scroll bar geometry: arrows as wide as the bar is tall on a desktop, and
  // a square thumb; held arrows and trough repeat like a held key.
  const ArrowWidth = 17;
  const ThumbWidth = 17;
  const RepeatDelayMs = 400;
  const RepeatEveryMs = 50;

  // The window's frame in kolorvik.css: its border and the caption bar.
  const FrameBorder = 1;
  const CaptionHeight = 26;

  const queue = [];  // [message, a, b, c], oldest first
  let wake = null;   // resolves the wait that is suspended, if any
  let started = false;

  let panel = null;
  let client = null;
  let titleText = null;
  let windowId = 0;
  const controls = new Map();  // control number -> { kind, el, ... }
  let box = null;
  let ended = false;

  let pointer = null;  // [x, y] in CSS pixels of the viewport
  const images = [];   // bottom first: { x, y, w, h, data }
  let background = null;  // the page's colour under images, read when the first one comes

  function post(message, a = 0, b = 0, c = 0) {
    queue.push([message, a, b, c]);
    if (wake !== null) {
      const resume = wake;
      wake = null;
      resume();
    }
  }

  // ---- the wait -------------------------------------------------------------

  function nextMessage(args, heap) {
    if (queue.length === 0) return 0;
    const [message, a, b, c] = queue.shift();
    heap[args >> 2] = a;
    heap[(args >> 2) + 1] = b;
    heap[(args >> 2) + 2] = c;
    return message;
  }

  function wait(timeoutMs) {
    if (!started) {
      started = true;
      requestAnimationFrame(() => { window.kolorvikFirstFrame = performance.now(); });
    }
    return new Promise((resolve) => {
      if (queue.length > 0) return resolve();
      const timer = setTimeout(() => { wake = null; resolve(); }, timeoutMs);
      wake = () => { clearTimeout(timer); resolve(); };
    });
  }

  // ---- window ------------------------------------------------------------------

  function element(tag, className, parent) {
    const el = document.createElement(tag);
    if (className) el.className = className;
    if (parent) parent.appendChild(el);
    return el;
  }

  function openWindow(id, w, h, title, sizes, heap) {
    if (panel !== null || !document.body) return 0;
    panel = element('div', 'window', null);
    panel.setAttribute('role', 'group');
    panel.setAttribute('aria-label', title);
    const caption = element('div', 'caption', panel);
    titleText = element('span', 'title', caption);
    titleText.textContent = title;
    const close = element('button', 'close', caption);
    close.type = 'button';
    close.tabIndex = -1;
    close.setAttribute('aria-label', 'Close');
    close.addEventListener('click', () => { if (box === null) post(Message.Close); });
    client = element('div', 'client', panel);
    client.style.width = w + 'px';
    client.style.height = h + 'px';
    document.body.appendChild(panel);
    showHint(true);
    windowId = id;
    // The frame as kolorvik.css draws it, not read back from the page: any
    // read of style or layout now, before the controls exist, would cost the
    // first frame a style and layout of its own. The page does not scroll, so
    // the viewport is the screen.
    heap[sizes >> 2] = viewportExtent('width');
    heap[(sizes >> 2) + 1] = viewportExtent('height');
    heap[(sizes >> 2) + 2] = 2 * FrameBorder;
    heap[(sizes >> 2) + 3] = 2 * FrameBorder + CaptionHeight;
    return 1;
  }

  // The viewport's width or height in CSS pixels, found by media queries:
  // they need no layout, where window.innerWidth, read before the first
  // frame, lays out the page then and there.
  function viewportExtent(axis) {
    let low = 0;
    let high = 1 << 15;
    while (high - low > 1) {
      const middle = (low + high) >> 1;
      if (matchMedia(`(min-${axis}: ${middle}px)`).matches) low = middle;
      else high = middle;
    }
    return low;
  }

  // The hint on sampling shows with the window, as long as it is open: there
  // is nothing to read colours with before, and a frame of the hint alone
  // would cost the window's first frame a layout of its own.
  function showHint(shown) {
    const hint = document.querySelector('.hint');
    if (hint) hint.hidden = !shown;
  }

  function placeWindow(left, top) {
    panel.style.left = left + 'px';
    panel.style.top = top + 'px';
  }

  // ---- controls ------------------------------------------------------------------

  function place(el, x, y, w, h) {
    el.style.left = x + 'px';
    el.style.top = y + 'px';
    el.style.width = w + 'px';
    el.style.height = h + 'px';
    client.appendChild(el);
  }

  function create(kind, id, x, y, w, h, text, style, name) {
    if (client === null) return;
    let c = null;
    switch (kind) {
      case Kind.Label: {
        const el = element('div', 'label ' + LabelStyle[style]);
        el.textContent = text;
        if (text.trim() === '') el.setAttribute('aria-hidden', 'true');
        c = { kind, el };
        break;
      }
      case Kind.Slider: c = createSlider(id, w, name); break;
      case Kind.Edit: {
        const el = element('input', style === ReadOnly ? 'readout' : 'code');
        el.type = 'text';
        el.value = text;
        el.maxLength = 32767;
        el.spellcheck = false;
        el.autocomplete = 'off';
        el.readOnly = style === ReadOnly;
        el.setAttribute('aria-label', name);
        el.addEventListener('input', () => post(Message.Change, id));
        c = { kind, el };
        break;
      }
      case Kind.Canvas: {
        const el = element('div', 'canvas');
        const surface = element('canvas', null, el);
        surface.width = Math.max(w - 4, 1);
        surface.height = Math.max(h - 4, 1);
        surface.style.backgroundColor = '#ffffff';  // white until first painted
        c = { kind, el, surface, context: null, solid: 0xFFFFFF };
        break;
      }
      case Kind.List: {
        const el = element('select', 'list');
        el.setAttribute('aria-label', name);
        el.addEventListener('input', () => post(Message.Change, id));
        c = { kind, el, id, typed: '', typedAt: 0 };
        el.addEventListener('keydown', (e) => onListKey(c, e));
        break;
      }
      default: return;
    }
    c.el.dataset.control = id;
    place(c.el, x, y, w, h);
    controls.set(id, c);
  }

  function getText(id) {
    if (id === windowId && titleText !== null) return titleText.textContent;
    const c = controls.get(id);
    if (!c) return '';
    switch (c.kind) {
      case Kind.Label: return c.el.textContent;
      case Kind.Edit: return c.el.value;
      case Kind.List:
        return c.el.selectedIndex < 0 ? '' : c.el.options[c.el.selectedIndex].text;
      default: return '';
    }
  }

  function setText(id, text) {
    if (id === windowId && titleText !== null) {
      titleText.textContent = text;
      panel.setAttribute('aria-label', text);
      return;
    }
    const c = controls.get(id);
    if (!c) return;
    if (c.kind === Kind.Label) c.el.textContent = text;
    // A program-made change: setting the value raises no input event.
    if (c.kind === Kind.Edit && c.el.value !== text) c.el.value = text;
  }

  // The entries come in one go, separated by US characters, which no entry
  // holds, and go in as markup: the parser makes 1181 options faster than
  // as many calls. Appending keeps nothing chosen until the user chooses.
  function addEntries(id, texts) {
    const c = controls.get(id);
    if (!c || c.kind !== Kind.List) return;
    const before = c.el.selectedIndex;
    const markup = texts.replace(/&/g, '&amp;').replace(/</g, '&lt;').replaceAll('\x1f', '</option><option>');
    c.el.insertAdjacentHTML('beforeend', '<option>' + markup + '</option>');
    c.el.selectedIndex = before;
  }

  // A fill of the whole surface in the colour it already has changes no
  // pixel and so costs no repaint: sampling a still pointer stays idle.
  // While the surface is one colour, its own background shows it; the 2D
  // context, costly to set up, comes with the first fill of only a part.
  function fill(id, x, y, w, h, r, g, b) {
    const c = controls.get(id);
    if (!c || c.kind !== Kind.Canvas) return;
    const canvas = c.surface;
    const whole = x <= 0 && y <= 0 && x + w >= canvas.width && y + h >= canvas.height;
    const colour = (r << 16) | (g << 8) | b;
    if (whole && c.solid === colour) return;
    const css = `rgb(${r}, ${g}, ${b})`;
    if (whole && c.context === null) {
      canvas.style.backgroundColor = css;
      c.solid = colour;
      return;
    }
    if (c.context === null) {
      c.context = canvas.getContext('2d', { alpha: false });
      c.context.imageSmoothingEnabled = false;
      c.context.fillStyle = canvas.style.backgroundColor;  // what it shows until now
      c.context.fillRect(0, 0, canvas.width, canvas.height);
    }
    c.context.fillStyle = css;
    c.context.fillRect(x, y, w, h);  // the canvas clips what lies outside
    c.solid = whole ? colour : -1;
  }

  // ---- the list ------------------------------------------------------------------

  // The list opens inside the page (a base-select picker), so that the
  // shortcuts still reach the window while it is open. Closed, it keeps a
  // desktop drop-down list's keys: arrows, pages, Home and End step through
  // the entries and typing chooses by the first letters, each entry applied
  // at once; Alt+Down opens it.
  const ListPage = 20;
  const TypeAheadMs = 1000;

  function choose(c, index) {
    const s = c.el;
    if (index < 0 || index >= s.options.length || index === s.selectedIndex) return;
    s.selectedIndex = index;
    post(Message.Change, c.id);
  }

  function typeAhead(c, letter, now) {
    const s = c.el;
    const n = s.options.length;
    const again = now - c.typedAt < TypeAheadMs;
    c.typedAt = now;
    const repeated = again && c.typed.length > 0 && [...c.typed].every((ch) => ch === letter);
    c.typed = again ? c.typed + letter : letter;
    // The same letter again steps to the next entry it starts; more letters
    // narrow the search from the entry chosen now.
    const prefix = repeated || !again ? letter : c.typed;
    const from = s.selectedIndex < 0 ? 0 : s.selectedIndex + (prefix.length === 1 ? 1 : 0);
    for (let k = 0; k < n; ++k) {
      const i = (from + k) % n;
      if (s.options[i].text.toLowerCase().startsWith(prefix)) return i;
    }
    return -1;
  }

  function onListKey(c, e) {
    const s = c.el;
    if (s.matches(':open') || e.ctrlKey || e.metaKey) return;  // the open list's own keys
    if (e.altKey) {
      if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
        e.preventDefault();
        s.showPicker();
      }
      return;
    }
    const n = s.options.length;
    const at = s.selectedIndex;
    let index = -1;
    switch (e.key) {
      case 'ArrowDown': case 'ArrowRight': index = at < 0 ? 0 : Math.min(n - 1, at + 1); break;
      case 'ArrowUp': case 'ArrowLeft': index = at < 0 ? 0 : Math.max(0, at - 1); break;
      case 'PageDown': index = at < 0 ? 0 : Math.min(n - 1, at + ListPage); break;
      case 'PageUp': index = at < 0 ? 0 : Math.max(0, at - ListPage); break;
      case 'Home': index = 0; break;
      case 'End': index = n - 1; break;
      default:
        if (e.key.length !== 1 || e.key === ' ') return;  // Space and Enter open it
        index = typeAhead(c, e.key.toLowerCase(), e.timeStamp);
    }
    e.preventDefault();
    choose(c, index);
  }

  // ---- sliders -------------------------------------------------------------------

  function createSlider(id, w, name) {
    const el = element('div', 'slider');
    el.setAttribute('role', 'scrollbar');
    el.setAttribute('aria-label', name);
    el.setAttribute('aria-orientation', 'horizontal');
    const left = element('div', 'arrow left', el);
    const thumb = element('div', 'thumb', el);
    const right = element('div', 'arrow right', el);
    for (const part of [left, thumb, right]) part.setAttribute('aria-hidden', 'true');
    const s = { kind: Kind.Slider, el, thumb, id, width: w, minimum: 0, reachable: 0, position: 0, held: null };
    el.addEventListener('pointerdown', (e) => onSliderDown(s, e));
    el.addEventListener('pointermove', (e) => onSliderMove(s, e));
    el.addEventListener('pointerup', () => endHeld(s, true));
    el.addEventListener('pointercancel', () => endHeld(s, true));
    el.addEventListener('lostpointercapture', () => endHeld(s, true));
    return s;
  }

  function thumbLeft(s) {
    const free = s.width - 2 * ArrowWidth - ThumbWidth;
    const span = s.reachable - s.minimum;
    return ArrowWidth + (span > 0 ? Math.round((s.position - s.minimum) * free / span) : 0);
  }

  function setSliderRange(id, minimum, reachable) {
    const s = controls.get(id);
    if (!s) return;
    s.minimum = minimum;
    s.reachable = reachable;
    s.el.setAttribute('aria-valuemin', minimum);
    s.el.setAttribute('aria-valuemax', reachable);
  }

  function setSlider(id, position) {
    const s = controls.get(id);
    if (!s || s.kind !== Kind.Slider) return;
    s.position = position;
    s.el.setAttribute('aria-valuenow', position);
    s.thumb.style.left = thumbLeft(s) + 'px';
  }

  // The position that puts the thumb's left edge at `left`.
  function positionAt(s, left) {
    const free = s.width - 2 * ArrowWidth - ThumbWidth;
    if (free <= 0) return s.minimum;
    return s.minimum + Math.round((left - ArrowWidth) * (s.reachable - s.minimum) / free);
  }

  function sliderX(s, e) { return e.clientX - s.el.getBoundingClientRect().left; }

  // A held trough pages on only while the thumb has not reached the pointer.
  function troughStillAhead(s) {
    const x = s.held.x;
    const left = thumbLeft(s);
    return s.held.action === SliderAction.PageLeft ? x < left : x >= left + ThumbWidth;
  }

  function repeat(s) {
    if (s.held === null) return;
    if (s.held.action === SliderAction.PageLeft || s.held.action === SliderAction.PageRight) {
      if (!troughStillAhead(s)) return;
    }
    post(Message.Slider, s.id, s.held.action);
  }

  function onSliderDown(s, e) {
    if (e.button !== 0 || box !== null || s.held !== null) return;
    e.preventDefault();
    const x = sliderX(s, e);
    const left = thumbLeft(s);
    let action = 0;
    if (x < ArrowWidth) action = SliderAction.StepLeft;
    else if (x >= s.width - ArrowWidth) action = SliderAction.StepRight;
    else if (x < left) action = SliderAction.PageLeft;
    else if (x >= left + ThumbWidth) action = SliderAction.PageRight;
    else action = SliderAction.Drag;
    s.el.setPointerCapture(e.pointerId);
    s.held = { action, x, grab: x - left, pointerId: e.pointerId, timer: 0, last: s.position };
    if (action === SliderAction.Drag) return;
    post(Message.Slider, s.id, action);
    s.held.timer = setTimeout(() => {
      if (s.held === null) return;
      s.held.timer = setInterval(() => repeat(s), RepeatEveryMs);
      repeat(s);
    }, RepeatDelayMs);
  }

  function onSliderMove(s, e) {
    if (s.held === null) return;
    s.held.x = sliderX(s, e);
    if (s.held.action !== SliderAction.Drag) return;
    const position = positionAt(s, s.held.x - s.held.grab);
    if (position === s.held.last) return;
    s.held.last = position;
    post(Message.Slider, s.id, SliderAction.Drag, position);
  }

  // The release ends the action; it is reported, the position unchanged.
  function endHeld(s, report) {
    if (s.held === null) return;
    clearTimeout(s.held.timer);
    clearInterval(s.held.timer);
    const pointerId = s.held.pointerId;
    s.held = null;
    if (s.el.hasPointerCapture(pointerId)) s.el.releasePointerCapture(pointerId);
    if (report) post(Message.Slider, s.id, SliderAction.End);
  }

  // ---- focus and keys ------------------------------------------------------------

  function focused() {
    const active = document.activeElement;
    for (const [id, c] of controls) {
      if (c.el === active) return id;
    }
    return 0;
  }

  function focus(id) {
    const c = controls.get(id);
    if (!c) return;
    c.el.focus();
    if (c.kind === Kind.Edit) c.el.select();  // Tab into a field selects its text
  }

  function onKeyDown(e) {
    if (ended) return;
    const number = FunctionKeys[e.key];
    if (number !== undefined) {
      if (e.altKey && number === 4) return;  // the system's own close of the browser
      e.preventDefault();
      e.stopPropagation();
      if (box !== null || panel === null || e.repeat) return;
      if (e.shiftKey || e.ctrlKey || e.altKey || e.metaKey) return;
      post(Message.Key, number);
      return;
    }
    if (e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey) {
      e.preventDefault();
      e.stopPropagation();
      if (box !== null || panel === null) return;  // the box keeps the focus on OK
      post(Message.Tab, e.shiftKey ? 1 : 0);
    }
  }

  // A press anywhere but in a field or the list leaves the focus where it is,
  // as a press on a desktop's labels, scroll bars or caption does.
  function onMouseDown(e) {
    if (ended || box !== null) return;
    const t = e.target;
    if (t instanceof HTMLInputElement || t instanceof HTMLSelectElement) return;
    if (t instanceof HTMLButtonElement && !t.classList.contains('close')) return;
    e.preventDefault();
  }

  // ---- the modal box -------------------------------------------------------------

  function showBox(title, text) {
    return new Promise((resolve) => {
      for (const c of controls.values()) {
        if (c.kind === Kind.Slider) endHeld(c, false);
      }
      const before = document.activeElement;
      box = element('dialog', 'box', document.body);
      box.setAttribute('aria-labelledby', 'box-title');
      const caption = element('div', 'caption', box);
      const name = element('span', 'title', caption);
      name.id = 'box-title';
      name.textContent = title;
      const body = element('div', 'text', box);
      body.textContent = text.replace(/\r\n?/g, '\n');
      const buttons = element('div', 'buttons', box);
      const ok = element('button', 'ok', buttons);
      ok.type = 'button';
      ok.textContent = 'OK';
      const done = () => {
        if (box === null) return;
        box.close();
        box.remove();
        box = null;
        if (before && before !== document.body && document.contains(before)) before.focus();
        resolve();
      };
      ok.addEventListener('click', done);
      box.addEventListener('cancel', (e) => { e.preventDefault(); done(); });
      box.showModal();
      if (panel !== null) {  // centred on the panel, its owner
        const p = panel.getBoundingClientRect();
        box.style.left = Math.round(p.left + (p.width - box.offsetWidth) / 2) + 'px';
        box.style.top = Math.round(p.top + (p.height - box.offsetHeight) / 2) + 'px';
      }
      ok.focus();
    });
  }

  // ---- the end -------------------------------------------------------------------

  function releaseAll() {
    for (const c of controls.values()) {
      if (c.kind === Kind.Slider) endHeld(c, false);
    }
    if (panel !== null) panel.remove();
    showHint(false);
    panel = null;
    client = null;
    titleText = null;
    controls.clear();
    queue.length = 0;
  }

  function notice(text, buttonText) {
    const el = element('div', 'notice', document.body);
    el.setAttribute('role', 'status');
    element('p', null, el).textContent = text;
    const again = element('button', null, el);
    again.type = 'button';
    again.textContent = buttonText;
    again.addEventListener('click', () => location.reload());
    again.focus();
  }

  function ended_(code) {
    if (ended) return;
    ended = true;
    releaseAll();
    window.kolorvikExitCode = code;
    notice(`Kolorvik has ended (exit code ${code}).`, 'Start Kolorvik again');
  }

  function failed(what) {
    if (ended) return;
    ended = true;
    releaseAll();
    notice(`Kolorvik could not run here: ${what}`, 'Try again');
  }

  // ---- the screen: the pointer and the images on the page -------------------------

  function trackPointer(e) { pointer = [Math.floor(e.clientX), Math.floor(e.clientY)]; }

  function inside(el, x, y) {
    if (el === null) return false;
    const r = el.getBoundingClientRect();
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  }

  function pixel(x, y) {
    const view = document.documentElement;
    if (x < 0 || y < 0 || x >= view.clientWidth || y >= view.clientHeight) return Invalid;
    if (inside(panel, x, y) || inside(box, x, y)) return Invalid;  // nothing to read there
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
    const canvas = element('canvas', 'dropped', document.getElementById('images'));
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

  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('mousedown', onMouseDown, true);
  window.addEventListener('pointermove', trackPointer, true);
  window.addEventListener('pointerdown', trackPointer, true);
  window.addEventListener('dragover', onDragOver);
  window.addEventListener('drop', onDrop);
  window.addEventListener('paste', onPaste);

  return {
    openWindow, placeWindow, create, getText, setText, addEntries, fill, setSliderRange, setSlider,
    focused, focus, nextMessage, wait, showBox, releaseAll, ended: ended_, failed, pointer: () => pointer, pixel,
  };
})();
