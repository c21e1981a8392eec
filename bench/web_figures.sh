#!/usr/bin/env bash
# Figures of the WebAssembly page, printed (no timed test): the program's size
# as served and gzip-compressed; navigation to the end of the first frame's
# rendering with all controls in headless Chromium beside a static page of
# the same 20 elements and 1181 options, visits alternated, each in a fresh
# profile (and whether its first paint is the panel's frame), then later
# visits through the page's service worker, with the server up and stopped;
# keystroke-to-fields latency; and the renderers' memory after a huge image
# is dropped.
# usage: bench/web_figures.sh [BUILD_DIR] [RUNS]     (default build/web, 15)
#        KOLORVIK_CACHE=1 bench/web_figures.sh ...    (later visits and keys with the HTTP cache)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/web}")"
runs="${2:-15}"
page="$build/page"
for f in index.html service-worker.js; do
  [ -f "$page/$f" ] || { echo "No $page/$f: build the web preset first." >&2; exit 1; }
done

echo "== Size as served"
total=0
for f in kolorvik.wasm index.html service-worker.js; do  # index.html with the style and the program's script
  # The page's files but index.html and the worker carry their hash: kolorvik.<hash>.wasm.
  served="$f"
  [ -f "$page/$served" ] || served=$(cd "$page" && ls "${f%%.*}".*."${f#*.}")
  raw=$(stat -c %s "$page/$served")
  packed=$(gzip -9 -c "$page/$served" | wc -c)
  printf '  %-17s %7d bytes, gzip -9 %7d bytes\n' "$f" "$raw" "$packed"
  case "$f" in kolorvik.wasm|index.html) total=$((total + packed)) ;; esac
done
awk -v t="$total" 'BEGIN { printf "  kolorvik.wasm + index.html compressed: %.1f KB (goal under 200 KB)\n", t / 1024 }'

KOLORVIK_ROOT="$root" /usr/bin/python3 -B - "$page" "$runs" <<'EOF'
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.environ["KOLORVIK_ROOT"], "tests", "e2e", "web"))
import driver  # noqa: E402

build, runs = sys.argv[1], int(sys.argv[2])
site = os.path.join(tempfile.mkdtemp(prefix="kolorvik-bench-"), "page")
shutil.copytree(build, site)
server, url = driver.serve(site)
b = driver.Browser()
try:
    b.cdp("Network.enable")
    # KOLORVIK_CACHE=1: as a returning visitor, both pages from the HTTP cache.
    cached = os.environ.get("KOLORVIK_CACHE") == "1"
    b.cdp("Network.setCacheDisabled", {"cacheDisabled": not cached})
    # Each a first visit: the page's service worker, registered by the first
    # load, is left out, as it is before a first visit.
    b.cdp("Network.setBypassServiceWorker", {"bypass": True})

    def first_frame(page, mark="kolorvikFirstFrame"):
        b.open("about:blank")
        b.open(url + page)
        return driver.poll(lambda: b.js("return window.%s || null;" % mark),
                           lambda v: isinstance(v, (int, float)), 20)

    # The static page: the panel exactly as the program built it, written
    # out as markup with the same style written in, and the same frame marks.
    first_frame("index.html", "kolorvikFrameRendered")
    driver.poll(lambda: b.js("return document.querySelectorAll('.window option').length;"), 1181, 5)
    panel = b.js("return document.querySelector('.window').outerHTML;")
    options = b.js("return document.querySelectorAll('.window option').length;")
    elements = b.js("return document.querySelectorAll('.client > *').length;")
    style = b.js("return document.querySelector('style').textContent;")
    with open(os.path.join(site, "static.html"), "w") as f:
        f.write('<!doctype html>\n<html lang="en"><head><meta charset="utf-8"><title>Kolorvik</title>'
                '<link rel="icon" href="data:,"><style>' + style + '</style></head><body>'
                + panel + "<script>requestAnimationFrame(() => { window.kolorvikFirstFrame = performance.now();"
                " const next = new MessageChannel(); next.port1.onmessage = () => {"
                " window.kolorvikFrameRendered = performance.now(); }; next.port2.postMessage(0); });"
                "</script></body></html>\n")

    # Each visit in a browser of its own with a fresh profile (nothing
    # cached, no worker), the two pages in turn; to the end of the first
    # frame's rendering (its style, layout and paint: the next task after its
    # animation callback), and to that frame's start as before.
    def fresh_visit(page):
        fresh = driver.Browser(accessibility=False)
        try:
            fresh.open(url + page)
            marks = driver.poll(lambda: fresh.js("return window.kolorvikFrameRendered ? [window.kolorvikFirstFrame,"
                                                 " window.kolorvikFrameRendered] : null;"),
                                lambda v: isinstance(v, list), 20)
            paints = dict(driver.poll(lambda: fresh.js("return performance.getEntriesByType('paint')"
                                                       ".map(e => [e.name, e.startTime]);"), lambda v: len(v) >= 2, 3))
            fcp = paints.get("first-contentful-paint", 0)
            return marks[0], marks[1], fcp - paints.get("first-paint", 0), fcp
        finally:
            fresh.quit()

    print("== Navigation to the end of the first frame with all controls (%d elements, %d options), %d runs each,"
          " alternated, each visit in a fresh profile" % (elements, options, runs))
    program, static, ahead = [], [], []
    for _ in range(runs):
        program.append(fresh_visit("index.html"))
        ahead.append(program[-1][2])
        static.append(fresh_visit("static.html"))
    for index, what in ((1, "end of the frame's rendering"), (0, "start of the frame (its animation callback)"),
                        (3, "first contentful paint (the browser's own mark of that frame)")):
        mine, theirs = [v[index] for v in program], [v[index] for v in static]
        mp, ms = statistics.median(mine), statistics.median(theirs)
        print("  to the %s:" % what)
        print("    Kolorvik page : median %6.1f ms (min %6.1f, max %6.1f)" % (mp, min(mine), max(mine)))
        print("    static page   : median %6.1f ms (min %6.1f, max %6.1f)" % (ms, min(theirs), max(theirs)))
        ratios = sorted(p / s for p, s in zip(mine, theirs))
        print("    ratio         : %.2f of medians, %.2f median of pairs (goal at most 1.15)"
              % (mp / ms, statistics.median(ratios)))
    print("  first paint   : the panel's frame in %d of %d loads; a paint ahead of it by more than a frame in %d"
          " (at most %.0f ms ahead)" % (sum(1 for a in ahead if a <= 0), runs, sum(1 for a in ahead if a > 1000 / 60),
                                         max(ahead)))

    # A later visit: through the page's service worker, which asks the server
    # whether each file is current and answers from its cache when it is gone.
    b.cdp("Network.setBypassServiceWorker", {"bypass": False})
    first_frame("index.html")
    driver.poll(lambda: b.js("return !!navigator.serviceWorker.controller;"), True, 10)
    later = [first_frame("index.html") for _ in range(runs)]
    server.shutdown()
    server.server_close()
    offline = [first_frame("index.html") for _ in range(runs)]
    server, _ = driver.serve(site, server.server_address[1])
    print("  Kolorvik page, a later visit through its service worker: median %6.1f ms (min %6.1f, max %6.1f);"
          " with the server stopped %6.1f ms (min %6.1f, max %6.1f)"
          % (statistics.median(later), min(later), max(later), statistics.median(offline), min(offline), max(offline)))
    b.cdp("Network.setBypassServiceWorker", {"bypass": True})

    # Keystroke to fields: from the key event's own time stamp to the program
    # writing RgbField, and to the next frame, which shows it.
    def watch_rgb_writes(name, on_written):
        """After each key, the program's write of RgbField (26) runs
        `on_written`, JavaScript that pushes its figures to `figures`
        (window[name]), given `start`, the key's time stamp, and `written`."""
        b.js("""
          window.%s = [];
          const set = KolorvikPage.setText;
          let pending = null;
          window.addEventListener('keydown', (e) => { pending = e.timeStamp; }, true);
          KolorvikPage.setText = (id, text) => {
            set(id, text);
            if (id !== 26 || pending === null) return;
            const start = pending, written = performance.now(), figures = window.%s;
            pending = null;
            %s
          };""" % (name, name, on_written))

    def start_typing_888():
        """A click into 24bit 888 (25), its text selected and "&H" typed."""
        x, y, w, h = b.js("const r = document.querySelector('[data-control=\"25\"]').getBoundingClientRect();"
                          "return [r.left, r.top, r.width, r.height];")
        b.click(int(x + w / 2), int(y + h / 2))
        b.chord(driver.Keys.CONTROL, "a")
        b.type("&H")

    first_frame("index.html")
    watch_rgb_writes("kolorvikLatency", """
      requestAnimationFrame(() => { figures.push([written - start, performance.now() - start]); });""")
    start_typing_888()
    keys = 0
    for digit in "0123456789ABCDEF" * 4:
        b.cdp("Input.dispatchKeyEvent", {"type": "keyDown", "key": digit, "text": digit, "unmodifiedText": digit})
        b.cdp("Input.dispatchKeyEvent", {"type": "keyUp", "key": digit})
        keys += 1
        time.sleep(0.03)
    samples = driver.poll(lambda: b.js("return window.kolorvikLatency;"), lambda v: len(v) >= keys - 2, 5)
    written = [s[0] for s in samples]
    shown = [s[1] for s in samples]
    print("== Keystroke to fields, %d keystrokes into 24bit 888" % len(samples))
    print("  key event to RgbField written: median %5.2f ms, max %5.2f ms"
          % (statistics.median(written), max(written)))
    print("  key event to the frame after  : median %5.2f ms, max %5.2f ms (goal median under 16.7 ms)"
          % (statistics.median(shown), max(shown)))

    # Image memory: the renderers' proportional set size, idle and after a
    # 16384 by 16384 PNG (under 1 MB as a file) is dropped three times.
    def processes_mb(renderers_only):
        """The proportional set size of the browser's processes, or of its
        renderers only, in MB."""
        parent = {}
        for entry in os.listdir("/proc"):
            try:
                parent[int(entry)] = int(open("/proc/%s/stat" % entry).read().rsplit(")", 1)[1].split()[1])
            except (ValueError, OSError):
                pass
        ours, grown = {b.driver.service.process.pid}, True
        while grown:
            more = {pid for pid, up in parent.items() if up in ours} - ours
            ours |= more
            grown = bool(more)
        total = 0
        for pid in ours:
            try:
                if renderers_only and "--type=renderer" not in open("/proc/%d/cmdline" % pid).read():
                    continue
                for line in open("/proc/%d/smaps_rollup" % pid):
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
            except OSError:
                pass
        return total / 1024

    def renderers_mb():
        return processes_mb(True)

    first_frame("index.html")
    time.sleep(2)
    idle = renderers_mb()
    huge = os.path.join(site, "huge.png")
    with open(huge, "wb") as f:
        f.write(driver.png_solid(16384, 16384, (40, 80, 120)))
    for i in range(3):
        b.drop_file(huge, 20 + 40 * i, 20 + 40 * i)
        time.sleep(3)
    held = renderers_mb()
    works = b.js("return document.querySelector('.window') !== null;")
    said = b.js("const m = document.querySelector('.message'); return m ? m.innerText : null;")
    print("== Image memory, a 16384 by 16384 PNG (%d KB) dropped three times" % (os.path.getsize(huge) // 1024))
    print("  renderers: idle %.0f MB, after the drops %.0f MB, %+.0f MB (goal at most +2560 MB); page %s"
          % (idle, held, held - idle, "working" if works else "GONE"))
    print("  the page said: %s" % said)

    # Many files at once: 30 PNGs of 6000 by 6000 (36 million pixels each, so
    # one fits the limit) in one drop. The peak of the browser's processes
    # beside the idle page, sampled every 20 ms, and keystrokes typed once the
    # first image shows, while the others are still being refused.
    import threading
    first_frame("index.html")
    time.sleep(2)

    def browser_mb():
        return processes_mb(False)

    idle_all, idle_renderers = browser_mb(), renderers_mb()
    block = driver.png_solid(6000, 6000, (20, 40, 60))
    paths = []
    for i in range(30):
        paths.append(os.path.join(site, "many-%02d.png" % i))
        with open(paths[-1], "wb") as f:
            f.write(block)
    peak = {"all": idle_all, "renderers": idle_renderers}
    sampling = [True]

    def sample():
        while sampling[0]:
            peak["all"] = max(peak["all"], browser_mb())
            peak["renderers"] = max(peak["renderers"], renderers_mb())
            time.sleep(0.02)

    watcher = threading.Thread(target=sample)
    watcher.start()
    watch_rgb_writes("kolorvikKeyTimes", """
      const refused = (document.querySelector('.message') || { innerText: '' }).innerText.split('\\n')
        .filter((l) => l.startsWith('many-')).length;
      requestAnimationFrame(() => setTimeout(() => { figures.push([performance.now() - start, refused]); }, 0));""")
    start_typing_888()
    started = time.time()
    data = {"items": [], "files": paths, "dragOperationsMask": 1}
    for kind in ("dragEnter", "dragOver", "drop"):
        b.cdp("Input.dispatchDragEvent", {"type": kind, "x": 20, "y": 20, "data": data})
    driver.poll(lambda: b.js("return document.querySelectorAll('canvas.dropped').length;"), 1, 30)
    b.driver.execute_async_script("const done = arguments[arguments.length - 1];"  # shown: its frame is over
                                  " requestAnimationFrame(() => setTimeout(done, 0));")
    shown_after = time.time() - started
    b.js("window.kolorvikKeyTimes = [];")  # the keys typed before the drop do not count
    for digit in "13579B":
        b.cdp("Input.dispatchKeyEvent", {"type": "keyDown", "key": digit, "text": digit, "unmodifiedText": digit})
        b.cdp("Input.dispatchKeyEvent", {"type": "keyUp", "key": digit})
        time.sleep(0.03)
    refused = driver.poll(lambda: b.js("const m = document.querySelector('.message');"
                                       " return m ? m.innerText.split('\\n').filter((l) => l.startsWith('many-'))"
                                       ".length : 0;"), 29, 60)
    all_done = time.time() - started
    time.sleep(1)
    sampling[0] = False
    watcher.join()
    keys = b.js("return window.kolorvikKeyTimes;")
    kept = b.js("return document.querySelectorAll('canvas.dropped').length;")
    print("== 30 PNGs of 6000 by 6000 (%d KB each) dropped at once" % (len(block) // 1024))
    print("  kept %d, refused %d; the first shown after %.2f s, all done after %.2f s"
          % (kept, refused, shown_after, all_done))
    print("  peak over the idle page: the browser's processes %+.0f MB, its renderers %+.0f MB (goal at most +600 MB)"
          % (peak["all"] - idle_all, peak["renderers"] - idle_renderers))
    print("  keystrokes once the first showed, key event to the frame after it: max %.1f ms of %d (goal at most"
          " 100 ms); refusals still to come at those keys: %s"
          % (max(k[0] for k in keys) if keys else float("nan"), len(keys), [29 - k[1] for k in keys]))
finally:
    b.quit()
    server.shutdown()
    shutil.rmtree(site, ignore_errors=True)
EOF
