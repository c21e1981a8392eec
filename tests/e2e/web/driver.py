"""How the browser checks drive and read the page: a local static server for
build/web, Debian's headless Chromium through chromedriver (Selenium), input
as the browser's own trusted key and pointer events, texts and states from the
accessibility tree, pixels from screenshots, and a report line per check."""
import os
import shutil
import struct
import sys
import tempfile
import threading
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys  # noqa: F401 (the suites' key names)
from selenium.webdriver.remote.remote_connection import RemoteConnection

# The suites' shared checking helpers live one folder up.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checking import DEADLINE, expect, poll, report, results  # noqa: E402,F401
from pngfile import png_encode, png_solid  # noqa: E402,F401 (the suites' test images)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
import serve_page  # noqa: E402

VIEWPORT = (1200, 800)


# ---- PNG, read and written without extra packages -----------------------------


def png_decode(data):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


# ---- the static server and the browser -------------------------------------------


def serve(directory, port=0):
    """The page's server on 127.0.0.1, as `scripts/run.sh --web` runs it; on a free port unless one is named."""
    server = serve_page.server(directory, port=port, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


class Browser:
    """Headless Chromium at a 1200 by 800 viewport, scale 1."""

    def __init__(self, accessibility=True):
        self.profile = tempfile.mkdtemp(prefix="kolorvik-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--force-device-scale-factor=1", "--window-size=%d,%d" % VIEWPORT,
                     "--user-data-dir=" + self.profile):
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})  # the console, for checks to read
        if os.geteuid() == 0:  # Chromium refuses root without it
            options.add_argument("--no-sandbox")
        service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
        RemoteConnection.set_timeout(30)  # a browser that stops answering fails the step, not the run
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.set_page_load_timeout(20)
        self.driver.set_script_timeout(20)
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": VIEWPORT[0], "height": VIEWPORT[1], "deviceScaleFactor": 1, "mobile": False})
        if accessibility:  # a tree kept for the checks, which a benchmark's visit leaves out
            self.cdp("Accessibility.enable")

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def cdp(self, command, args=None):
        return self.driver.execute_cdp_cmd(command, args or {})

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def open(self, url):
        self.driver.get(url)

    # ---- input as the browser gets it from a user's keyboard and pointer

    def key(self, name, modifiers=0, repeat=False, down=True, up=True):
        """A key of KEYS by name, through the browser's own input pipeline."""
        key, code, vk = KEYS[name]
        base = {"key": key, "code": code, "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk,
                "modifiers": modifiers}
        if down:
            self.cdp("Input.dispatchKeyEvent", dict(base, type="rawKeyDown", autoRepeat=repeat))
        if up:
            self.cdp("Input.dispatchKeyEvent", dict(base, type="keyUp"))

    def type(self, text):
        ActionChains(self.driver).send_keys(text).perform()

    def keys(self, *names):
        chain = ActionChains(self.driver)
        for n in names:
            chain.send_keys(n)
        chain.perform()

    def chord(self, modifier, key):
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()

    def move(self, x, y):
        a = ActionBuilder(self.driver)
        a.pointer_action.move_to_location(int(x), int(y))
        a.perform()

    def press(self, x, y):
        a = ActionBuilder(self.driver)
        a.pointer_action.move_to_location(int(x), int(y)).pointer_down()
        a.perform()

    def release(self):
        a = ActionBuilder(self.driver)
        a.pointer_action.pointer_up()
        a.perform()

    def click(self, x, y):
        self.press(x, y)
        self.release()

    def drag(self, start, end, steps=10):
        a = ActionBuilder(self.driver)
        a.pointer_action.move_to_location(*start).pointer_down()
        for i in range(1, steps + 1):
            a.pointer_action.move_to_location(start[0] + (end[0] - start[0]) * i // steps,
                                              start[1] + (end[1] - start[1]) * i // steps)
        a.perform()

    def wheel(self, x, y, dx, dy):
        self.cdp("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": x, "y": y, "deltaX": dx, "deltaY": dy})

    def copy_image(self, origin, png):
        """Puts a PNG on the clipboard, as a screenshot tool does; 'copied' or why not."""
        import base64
        self.cdp("Browser.grantPermissions", {"origin": origin.rstrip("/"),
                                              "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            " const bytes = Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0));"
            " navigator.clipboard.write([new ClipboardItem({'image/png': new Blob([bytes], {type: 'image/png'})})])"
            ".then(() => done('copied'), e => done(String(e)));", base64.b64encode(png).decode())

    def drop_file(self, path, x, y):
        """Drags a file from outside the browser and drops it at (x, y)."""
        data = {"items": [], "files": [path], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.cdp("Input.dispatchDragEvent", {"type": kind, "x": x, "y": y, "data": data})

    # ---- reading

    def pixels(self, x, y, w=1, h=1):
        """Rows of (r, g, b) of what the page shows in that viewport rectangle."""
        import base64
        shot = self.cdp("Page.captureScreenshot", {
            "format": "png", "clip": {"x": x, "y": y, "width": w, "height": h, "scale": 1}})
        return png_decode(base64.b64decode(shot["data"]))[2]

    def save_screenshot(self, path):
        with open(path, "wb") as f:
            f.write(self.driver.get_screenshot_as_png())

    def console(self):
        """(level, message) of what the page wrote to the console since the last call."""
        return [(e["level"], e["message"]) for e in self.driver.get_log("browser")]

    def ax_query(self, role=None, name=None):
        """(role, name, value) of the accessibility nodes with that role or name."""
        root = self.cdp("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
        args = {"nodeId": root}
        if role is not None:
            args["role"] = role
        if name is not None:
            args["accessibleName"] = name
        return [ax_tuple(n) for n in self.cdp("Accessibility.queryAXTree", args)["nodes"] if not n.get("ignored")]

    def ax_nodes(self):
        """(role, name, value) of every node of the accessibility tree that is not ignored."""
        return [ax_tuple(n) for n in self.cdp("Accessibility.getFullAXTree")["nodes"] if not n.get("ignored")]


def ax_tuple(n):
    def get(key):
        return (n.get(key) or {}).get("value", "")
    return (get("role"), get("name"), get("value"))


KEYS = {
    "F1": ("F1", "F1", 112), "F4": ("F4", "F4", 115), "F5": ("F5", "F5", 116),
    "F6": ("F6", "F6", 117), "F7": ("F7", "F7", 118), "F8": ("F8", "F8", 119),
    "Tab": ("Tab", "Tab", 9), "Delete": ("Delete", "Delete", 46),
    "Down": ("ArrowDown", "ArrowDown", 40), "Up": ("ArrowUp", "ArrowUp", 38),
    "Left": ("ArrowLeft", "ArrowLeft", 37), "Right": ("ArrowRight", "ArrowRight", 39),
    "Home": ("Home", "Home", 36), "End": ("End", "End", 35),
    "PageUp": ("PageUp", "PageUp", 33), "PageDown": ("PageDown", "PageDown", 34),
}
SHIFT, CTRL, ALT = 8, 2, 1  # modifier bits of the browser's input protocol
