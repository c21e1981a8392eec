// The toolkit side of the page, for ui/toolkit_web.cpp: it draws the panel and
// its controls, queues what the user does, raw, for the program's wait, and
// runs the modal box. The rules (slider positions and held presses, shortcuts
// and which keys the page keeps from the browser, the closed list's keys, the
// Tab ring, names) are the program's, in ui/toolkit_core.cpp.
var KolorvikPage = (() => {
  'use strict';

  // The numbers of ui/toolkit.h, ui/toolkit_backend.h and toolkit_web.cpp,
  // which the build writes into KolorvikNumbers.
  const N = KolorvikNumbers;
  const Kind = N.ControlKind;
  const LabelStyle = { [N.LabelStyle.Plain]: 'plain', [N.LabelStyle.Centred]: 'centred', [N.LabelStyle.SunkenBorder]: 'sunken' };
  const SliderAction = N.SliderAction;
  const Key = N.Key;
  const Modifier = N.Modifier;
  const Message = N.PageMessage;

  // Scroll bar geometry: arrows as wide as the bar is tall on a desktop, and
  // a square thumb.
  const ArrowWidth = N.kSliderArrowWidth;
  const ThumbWidth = N.kSliderArrowWidth;

  // The window's frame in kolorvik.css: its border and the caption bar.
  const FrameBorder = 1;
  const CaptionHeight = 26;

  const queue = [];  // [message, a, b, c, d, e], oldest first
  let wake = null;   // resolves the wait that is suspended, if any
  let started = false;
  let rendered = false;  // the first frame has been drawn
  const afterFirstFrame = [];  // what waits for it

  let panel = null;
  let client = null;
  const controls = new Map();  // control number -> { kind, el, ... }
  let box = null;
  let ended = false;
  // For each tk::Key, the sets of modifiers (a bit each) with which the window
  // takes it, and those with which the closed list does: kept from the browser.
  let windowKeys = [];
  let listKeys = [];

  function post(message, a = 0, b = 0, c = 0, d = 0, e = 0) {
    queue.push([message, a, b, c, d, e]);
    if (wake !== null) {
      const resume = wake;
      wake = null;
      resume();
    }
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
    element('span', 'title', caption).textContent = title;
    const close = element('button', 'close', caption);
    close.type = 'button';
    close.tabIndex = -1;
    close.setAttribute('aria-label', 'Close');
    close.addEventListener('click', () => { if (box === null) post(Message.Close); });
    caption.addEventListener('pointerdown', onCaptionDown);
    client = element('div', 'client', panel);
    client.style.width = w + 'px';
    client.style.height = h + 'px';
    // The viewport's size is read before the panel is in the page: the page is
    // then all but empty, and its style and layout cost next to nothing; read
    // once the panel is in, they would be the panel's, a second time in the
    // first frame. The panel stays put on the screen however the page
    // scrolls, so the viewport is the screen. The frame is as kolorvik.css
    // draws it.
    heap[sizes >> 2] = window.innerWidth;
    heap[(sizes >> 2) + 1] = window.innerHeight;
    heap[(sizes >> 2) + 2] = 2 * FrameBorder;
    heap[(sizes >> 2) + 3] = 2 * FrameBorder + CaptionHeight;
    document.body.appendChild(panel);
    afterFrame(() => showHint(panel !== null));
    return 1;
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

  // Moved by its caption as a desktop window is, and kept on the screen;
  // until then it stays centred as the screen (the viewport) changes size, as
  // toolkit_web.cpp placed it by tk::CentredOffset.
  let moved = false;

  function outerSize() { return [panel.offsetWidth, panel.offsetHeight]; }

  function keepOnScreen(left, top) {
    const view = document.documentElement;
    const [w, h] = outerSize();
    placeWindow(Math.max(0, Math.min(left, view.clientWidth - w)), Math.max(0, Math.min(top, view.clientHeight - h)));
  }

  function onCaptionDown(e) {
    if (e.button !== 0 || box !== null || e.target.classList.contains('close')) return;
    const caption = e.currentTarget;
    caption.setPointerCapture(e.pointerId);
    const from = [e.clientX - panel.offsetLeft, e.clientY - panel.offsetTop];
    const move = (ev) => {
      moved = true;
      keepOnScreen(Math.round(ev.clientX - from[0]), Math.round(ev.clientY - from[1]));
    };
    const end = () => {
      caption.removeEventListener('pointermove', move);
      caption.removeEventListener('lostpointercapture', end);
    };
    caption.addEventListener('pointermove', move);
    caption.addEventListener('lostpointercapture', end);
  }

  function onResize() {
    if (panel === null) return;
    const view = document.documentElement;
    const [w, h] = outerSize();
    if (moved) {
      keepOnScreen(panel.offsetLeft, panel.offsetTop);
      return;
    }
    const centred = (screen, size) => Math.floor((screen - Math.min(size, screen)) / 2);
    placeWindow(centred(view.clientWidth, w), centred(view.clientHeight, h));
  }

  // ---- controls ------------------------------------------------------------------

  function place(el, x, y, w, h) {
    el.style.cssText = `left: ${x}px; top: ${y}px; width: ${w}px; height: ${h}px;`;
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
      case Kind.Slider: c = createSlider(id, w); break;
      case Kind.EditField: {
        const readOnly = style === N.EditStyle.ReadOnlyBorderless;
        const el = element('input', readOnly ? 'readout' : 'code');
        el.type = 'text';
        el.value = text;
        el.maxLength = N.kFieldLimit;
        el.spellcheck = false;
        el.autocomplete = 'off';
        el.readOnly = readOnly;
        el.addEventListener('input', () => post(Message.Change, id));
        el.addEventListener('paste', onPaste);
        c = { kind, el };
        if (!el.readOnly) keepUndo(c, id);
        break;
      }
      case Kind.Canvas: {
        const el = element('div', 'canvas');
        const surface = element('canvas', null, el);
        surface.width = Math.max(w - 4, 1);
        surface.height = Math.max(h - 4, 1);
        surface.style.backgroundColor = '#ffffff';  // white until first painted
        c = { kind, el, surface, context: null };
        break;
      }
      case Kind.DropDownList: {
        const el = element('select', 'list');
        el.addEventListener('input', () => post(Message.Change, id));
        el.addEventListener('keydown', onListKey);
        c = { kind, el, id };
        break;
      }
      default: return;
    }
    if (name !== '') c.el.setAttribute('aria-label', name);
    c.el.dataset.control = id;
    place(c.el, x, y, w, h);
    controls.set(id, c);
  }

  function getText(id) {
    const c = controls.get(id);
    if (!c) return '';
    switch (c.kind) {
      case Kind.Label: return c.el.textContent;
      case Kind.EditField: return c.el.value;
      case Kind.DropDownList:
        return c.el.selectedIndex < 0 ? '' : c.el.options[c.el.selectedIndex].text;
      default: return '';
    }
  }

  function setText(id, text) {
    const c = controls.get(id);
    if (!c) return;
    if (c.kind === Kind.Label) c.el.textContent = text;
    // A program-made change: setting the value raises no input event.
    if (c.kind === Kind.EditField) {
      c.el.value = text;
      c.undo = null;  // as a desktop field's: a text set by the program is no edit to take back
    }
  }

  // ---- undo in the code fields ---------------------------------------------------

  // Ctrl+Z takes back the last run of typing (or of deleting, or one paste)
  // in one step, and a second Ctrl+Z puts it back, as in a desktop field. The
  // browser's own undo takes one character a press here: the program writing
  // the other fields at every keystroke ends its runs.
  const Moves = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'PageUp', 'PageDown']);
  function keepUndo(c, id) {
    const el = c.el;
    c.undo = null;  // the field as it was before the last run: { value, start, end }
    c.run = '';     // the kind of edits the open run is of; '' when none is open
    const endRun = () => { c.run = ''; };
    el.addEventListener('beforeinput', (e) => {
      if (e.inputType === 'historyUndo' || e.inputType === 'historyRedo') {
        e.preventDefault();
        undo(c, id);
        return;
      }
      const kind = e.inputType === 'insertText' || e.inputType.startsWith('delete') ? e.inputType : '';
      if (kind === '' || kind !== c.run) c.undo = { value: el.value, start: el.selectionStart, end: el.selectionEnd };
      c.run = kind;
    });
    el.addEventListener('keydown', (e) => {
      if (e.key.toLowerCase() === 'z' && e.ctrlKey && !e.shiftKey && !e.altKey && !e.metaKey) {
        e.preventDefault();
        undo(c, id);
      } else if (Moves.has(e.key)) {
        endRun();
      }
    });
    el.addEventListener('pointerdown', endRun);
    el.addEventListener('blur', endRun);
  }

  function undo(c, id) {
    if (c.undo === null) return;
    const el = c.el;
    const before = c.undo;
    c.undo = { value: el.value, start: el.selectionStart, end: el.selectionEnd };  // for the next Ctrl+Z
    c.run = '';
    el.value = before.value;
    el.setSelectionRange(before.start, before.end);
    post(Message.Change, id);  // the user's change, as typing is
  }

  // A paste keeps the clipboard's first line, as a desktop's single-line field
  // does; the browser would join the lines. Inserted as typing is, so that
  // Ctrl+Z takes it back.
  function onPaste(e) {
    const text = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
    const first = text.split(/\r\n|\r|\n/)[0];
    if (first === text) return;
    e.preventDefault();
    document.execCommand('insertText', false, first);
  }

  // The entries come in one go, as UTF-8 bytes, separated by US characters,
  // which no entry holds, and go in as markup: the parser makes 1181 options
  // faster than as many calls. Appending keeps nothing chosen until the user
  // chooses. Before the first frame they are held back, still undecoded, and
  // attached in the task after it, as the desktop builds fill the list once
  // the window shows: the closed list looks the same with nothing chosen, and
  // the first frame need not style 1181 entries it does not show.
  function addEntries(id, bytes) {
    const c = controls.get(id);
    if (!c || c.kind !== Kind.DropDownList) return;
    if (!rendered) {
      afterFrame(() => addEntries(id, bytes));
      return;
    }
    const texts = new TextDecoder().decode(bytes);
    const before = c.el.selectedIndex;
    const markup = texts.replace(/&/g, '&amp;').replace(/</g, '&lt;').replaceAll('\x1f', '</option><option>');
    c.el.insertAdjacentHTML('beforeend', '<option>' + markup + '</option>');
    c.el.selectedIndex = before;
  }

  // What the first frame does not need runs in the task after it, once it is
  // drawn (at once after that): the list's entries, the hint, the worker.
  function afterFrame(work) {
    if (rendered) work();
    else afterFirstFrame.push(work);
  }

  // ---- the list ------------------------------------------------------------------

  // The list opens inside the page (a base-select picker), so that the
  // shortcuts still reach the window while it is open. Closed, its keys are
  // the program's (kept from the browser in onKeyDown); Alt+Down opens it.
  function onListKey(e) {
    const s = e.currentTarget;
    if (s.matches(':open') || !e.altKey || (e.key !== 'ArrowDown' && e.key !== 'ArrowUp')) return;
    e.preventDefault();
    s.showPicker();
  }

  function chosen(id) {
    const c = controls.get(id);
    return c && c.kind === Kind.DropDownList ? c.el.selectedIndex : -1;
  }

  // The program's choice: setting the index raises no input event.
  function choose(id, index) {
    const c = controls.get(id);
    if (c && c.kind === Kind.DropDownList) c.el.selectedIndex = index;
  }

  // ---- sliders -------------------------------------------------------------------

  function createSlider(id, w) {
    const el = element('div', 'slider');
    el.setAttribute('role', 'scrollbar');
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

  // Where the pointer and the thumb are, for the program: pointer, the bar's
  // width, the thumb's start and end.
  function sliderPlace(s) {
    const left = thumbLeft(s);
    return [s.held.x, s.width, left, left + ThumbWidth];
  }

  // A press: the program answers which part it is on and when it acts again
  // (sliderAnswer); meanwhile the pointer is followed.
  function onSliderDown(s, e) {
    if (e.button !== 0 || box !== null || s.held !== null) return;
    e.preventDefault();
    const x = sliderX(s, e);
    s.el.setPointerCapture(e.pointerId);
    s.held = { x, grab: x - thumbLeft(s), pointerId: e.pointerId, timer: 0, dragged: false, last: s.position };
    post(Message.SliderPress, s.id, ...sliderPlace(s));
  }

  function dragTo(s) {
    const position = positionAt(s, s.held.x - s.held.grab);
    if (position === s.held.last) return;
    s.held.last = position;
    post(Message.Slider, s.id, SliderAction.Track, position);
  }

  function sliderAnswer(id, nextMs, dragged) {
    const s = controls.get(id);
    if (!s || s.kind !== Kind.Slider || s.held === null) return;
    if (dragged) {
      s.held.dragged = true;
      dragTo(s);
      return;
    }
    if (nextMs > 0) {
      s.held.timer = setTimeout(() => {
        if (s.held !== null) post(Message.SliderHeld, s.id, ...sliderPlace(s));
      }, nextMs);
    }
  }

  function onSliderMove(s, e) {
    if (s.held === null) return;
    s.held.x = sliderX(s, e);
    if (s.held.dragged) dragTo(s);
  }

  // The release ends the action: a dragged thumb let go, or the end of
  // stepping or paging.
  function endHeld(s, report) {
    if (s.held === null) return;
    clearTimeout(s.held.timer);
    const { pointerId } = s.held;
    s.held = null;
    if (s.el.hasPointerCapture(pointerId)) s.el.releasePointerCapture(pointerId);
    if (report) post(Message.SliderRelease, s.id);
  }

  // ---- focus and keys ------------------------------------------------------------

  // The control that has the focus; with the list open, an entry of its
  // picker has it, inside the list.
  function focused() {
    const active = document.activeElement;
    const el = active && active.closest ? active.closest('[data-control]') : null;
    return el ? Number(el.dataset.control) : 0;
  }

  function focus(id) {
    const c = controls.get(id);
    if (!c) return;
    c.el.focus();
    if (c.kind === Kind.EditField) c.el.select();  // Tab into a field selects its text
  }

  // Which keys the program takes, from toolkit_web.cpp before the first
  // wait: for each tk::Key a bit mask over the sets of modifiers, for the
  // window and for the closed list, one after the other.
  function takeKeys(masks) {
    windowKeys = [];
    listKeys = [];
    for (let k = 0; 2 * k + 1 < masks.length; ++k) {
      windowKeys.push(masks[2 * k]);
      listKeys.push(masks[2 * k + 1]);
    }
  }

  const NamedKeys = {
    Tab: Key.Tab, ArrowUp: Key.Up, ArrowDown: Key.Down, ArrowLeft: Key.Left, ArrowRight: Key.Right,
    Home: Key.Home, End: Key.End, PageUp: Key.PageUp, PageDown: Key.PageDown,
  };

  // The tk::Key of a browser key, Key.Character for one printable character
  // (Space opens the list), Key.Other for the rest.
  function keyOf(e) {
    if (Object.hasOwn(NamedKeys, e.key)) return NamedKeys[e.key];
    const f = /^F([1-9][0-2]?)$/.exec(e.key);
    const n = f ? Number(f[1]) : 0;
    if (n >= 1 && n <= 12) return Key.F1 + n - 1;
    return [...e.key].length === 1 && e.key !== ' ' ? Key.Character : Key.Other;
  }

  // The closed list that has the focus, if any.
  function closedList() {
    const c = controls.get(focused());
    return c && c.kind === Kind.DropDownList && !c.el.matches(':open') ? c : null;
  }

  // The window hears of its keys before the focused control, and the browser
  // must not act on those the program takes (F5 would reload, F1 open help,
  // Tab leave the panel, an arrow step the list by itself): that is decided
  // here and now, as the key comes, by the program's answer handed over
  // before. What a key does is the program's to say, at the next wait.
  function onKeyDown(e) {
    if (ended) return;
    const key = keyOf(e);
    if (key === Key.Other) return;
    const modifiers = (e.shiftKey ? Modifier.kShift : 0) | (e.ctrlKey ? Modifier.kCtrl : 0) |
      (e.altKey ? Modifier.kAlt : 0) | (e.metaKey ? Modifier.kMeta : 0);
    const bit = 1 << modifiers;
    const taken = (windowKeys[key] & bit) !== 0 || ((listKeys[key] & bit) !== 0 && closedList() !== null);
    if (!taken) return;
    e.preventDefault();
    e.stopPropagation();
    if (box !== null || panel === null) return;  // the window takes no input while the box shows
    const character = key === Key.Character ? e.key.codePointAt(0) : 0;
    post(Message.Key, key, modifiers, e.repeat ? 1 : 0, character, Math.round(e.timeStamp));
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

  // ---- the wait -------------------------------------------------------------

  function nextMessage(args, heap) {
    if (queue.length === 0) return 0;
    const [message, ...values] = queue.shift();
    values.forEach((v, i) => { heap[(args >> 2) + i] = v; });
    return message;
  }

  function wait(timeoutMs) {
    if (!started) {
      started = true;
      // Marks for the checks and the benchmark: the first frame's start and,
      // in the next task, the end of its style, layout and paint.
      requestAnimationFrame(() => {
        window.kolorvikFirstFrame = performance.now();
        const next = new MessageChannel();
        next.port1.onmessage = () => {
          window.kolorvikFrameRendered = performance.now();
          rendered = true;
          for (const work of afterFirstFrame.splice(0)) work();
        };
        next.port2.postMessage(0);
      });
    }
    return new Promise((resolve) => {
      if (queue.length > 0) return resolve();
      const timer = setTimeout(() => { wake = null; resolve(); }, timeoutMs);
      wake = () => { clearTimeout(timer); resolve(); };
    });
  }

  // ---- the modal box -------------------------------------------------------------

  function showBox(title, text) {
    return new Promise((resolve) => {
      for (const c of controls.values()) {
        if (c.kind === Kind.Slider) endHeld(c, false);
      }
      // The control that had the focus gets it back; with the list open the
      // focus was on an entry of its picker, which the box closes.
      const active = document.activeElement;
      const before = active && active.closest ? active.closest('[data-control]') || active : active;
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

  function windowRect() { return panel === null ? null : panel.getBoundingClientRect(); }

  // Whether the panel or the box is at (x, y) of the viewport: nothing to read there.
  function covers(x, y) {
    const inside = (el) => {
      if (el === null) return false;
      const r = el.getBoundingClientRect();
      return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    return inside(panel) || inside(box);
  }

  // ---- drawing -------------------------------------------------------------------

  // While the surface is one colour, its own background shows it; the 2D
  // context, costly to set up, comes with the first fill of only a part. (A
  // fill that would change no pixel never comes: the program skips it.)
  function fill(id, x, y, w, h, r, g, b) {
    const c = controls.get(id);
    if (!c || c.kind !== Kind.Canvas) return;
    const canvas = c.surface;
    const whole = x <= 0 && y <= 0 && x + w >= canvas.width && y + h >= canvas.height;
    const css = `rgb(${r}, ${g}, ${b})`;
    if (whole && c.context === null) {
      canvas.style.backgroundColor = css;
      return;
    }
    if (c.context === null) {
      c.context = canvas.getContext('2d', { alpha: false });
      c.context.imageSmoothingEnabled = false;
      c.context.fillStyle = canvas.style.backgroundColor;  // what it shows until now
      c.context.fillRect(0, 0, canvas.width, canvas.height);
    }
    c.context.fillStyle = css;
    c.context.fillRect(x, y, w, h);  // within the surface: the shared code clips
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
    controls.clear();
    queue.length = 0;
  }

  function notice(text, buttonText) {
    const el = element('div', 'notice', document.body);
    el.setAttribute('role', 'status');
    element('p', null, el).textContent = text;
    if (buttonText === null) return;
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
    if (location.protocol === 'file:') {  // no fetch works from a file, so no new try either
      const folder = decodeURIComponent(location.pathname.replace(/\/[^/]*$/, ''));
      // Quoted as a shell needs it when it holds more than plain characters.
      const quoted = /^[\w@%+=:,./-]+$/.test(folder) ? folder : `'${folder.replace(/'/g, "'\\''")}'`;
      notice('Kolorvik runs only when its folder is served over HTTP, not opened as a file. Serve it, for ' +
        `example with: python3 -m http.server --directory ${quoted} 8000 and open http://127.0.0.1:8000/ ` +
        '(in the source tree, scripts/run.sh --web does both).', null);
      return;
    }
    notice(`Kolorvik could not run here: ${what}`, 'Try again');
  }

  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('mousedown', onMouseDown, true);
  window.addEventListener('resize', onResize);

  return {
    openWindow, placeWindow, create, getText, setText, addEntries, fill, setSliderRange, setSlider,
    takeKeys, chosen, choose, sliderAnswer, focused, focus, nextMessage, wait, showBox, releaseAll, ended: ended_, failed, windowRect, covers,
    afterFrame,
  };
})();
