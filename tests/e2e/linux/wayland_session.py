"""A private Wayland desktop for the end-to-end checks: headless sway with
Xwayland, its own session bus, a seat driven through wayvnc, and, where asked
for, the desktop portal with the wlroots backend and pipewire. All of it is
started here and ended again by process id.

sway refuses to run as root, so it and wayvnc run as an unprivileged user that
is made when missing; the bus, the portals and the program run as the caller."""
import os
import pwd
import shutil
import sys
import subprocess
import tempfile
import time

from gi.repository import Gio, GLib

USER = "kolorvik-e2e"
SCREEN = (1280, 1024)
PORTAL = "org.freedesktop.portal.Desktop"


def wait_for(what, test, seconds=15):
    end = time.monotonic() + seconds
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() > end:
            raise RuntimeError("%s did not come up" % what)
        time.sleep(0.05)


def ensure_user():
    try:
        return pwd.getpwnam(USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                        "--shell", "/usr/sbin/nologin", USER], check=True)
        return pwd.getpwnam(USER)


def descendants(pids):
    """Every process below the given ones, deepest first."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(ppid, []).append(int(entry))
    found = []

    def walk(pid):
        for child in children.get(pid, []):
            walk(child)
            found.append(child)

    for pid in pids:
        walk(pid)
    return found


# Only the accessibility bus may be started on demand: a portal must be there
# because the test started it, or not at all.
BUS_CONFIG = """<busconfig>
  <type>session</type>
  <listen>unix:path={dir}/bus</listen>
  <auth>EXTERNAL</auth>
  <servicedir>{dir}/services</servicedir>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

SWAY_CONFIG = """output * resolution {w}x{h} position 0 0 bg {bg} solid_color
xwayland enable
focus_follows_mouse no
for_window [title="^Kolorvik$"] floating enable, move position 440 380
exec sh -c 'echo "$DISPLAY" > {dir}/display.tmp && mv {dir}/display.tmp {dir}/display'
"""

# The front end offers the Screenshot interface only where an Access backend
# is named too; the pick never asks it, so it need not run.
ACCESS_PORTAL = """[portal]
DBusName=org.freedesktop.impl.portal.desktop.gtk
Interfaces=org.freedesktop.impl.portal.Access;
UseIn=sway;
"""


class Session:
    def __init__(self, background):
        self.user = ensure_user()
        self.pids = []
        self.portal_pids = []
        self.dir = tempfile.mkdtemp(prefix="kolorvik-wayland-")
        try:
            self._start(background)
        except Exception:
            # What the desktop's processes said, before their folder goes.
            for name in ("sway", "wayvnc", "pipewire", "portal-wlr", "portal", "stand-in"):
                said = self.log(name)[-2000:]
                if said:
                    print("--- %s.log\n%s" % (name, said), file=sys.stderr)
            self.stop()
            raise

    def _start(self, background):
        os.chown(self.dir, self.user.pw_uid, self.user.pw_gid)
        os.chmod(self.dir, 0o700)
        os.makedirs(self.path("services"))
        shutil.copy("/usr/share/dbus-1/services/org.a11y.Bus.service", self.path("services"))
        self.write("bus.conf", BUS_CONFIG.format(dir=self.dir))
        out = subprocess.run(["dbus-daemon", "--config-file=" + self.path("bus.conf"), "--fork",
                              "--print-pid=1"], capture_output=True, text=True, check=True,
                             env={"PATH": "/usr/bin:/bin", "XDG_RUNTIME_DIR": self.dir}).stdout
        self.pids.append(int(out.split()[0]))
        self.bus_address = "unix:path=" + self.path("bus")
        self.env = {"PATH": "/usr/bin:/bin", "HOME": self.dir, "XDG_RUNTIME_DIR": self.dir,
                    "DBUS_SESSION_BUS_ADDRESS": self.bus_address, "XDG_CURRENT_DESKTOP": "sway",
                    "LANG": "C.UTF-8"}

        self.write("sway.conf", SWAY_CONFIG.format(w=SCREEN[0], h=SCREEN[1], bg=background, dir=self.dir))
        self.spawn_as_user(["sway", "-c", self.path("sway.conf")], "sway",
                           WLR_BACKENDS="headless", WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        socket = wait_for("sway", lambda: next((n for n in os.listdir(self.dir)
                                                if n.startswith("wayland-") and "." not in n), None))
        self.env["WAYLAND_DISPLAY"] = socket
        self.env["SWAYSOCK"] = wait_for("sway's socket", lambda: next(
            (self.path(n) for n in os.listdir(self.dir) if n.startswith("sway-ipc.")), None))
        self.env["DISPLAY"] = wait_for("Xwayland's display", lambda: self.read("display"))
        # The program runs as another user than the X server's.
        self.run_as_user(["xhost", "+si:localuser:" + pwd.getpwuid(os.getuid()).pw_name])

        self.spawn_as_user(["wayvnc", "-u", self.path("vnc")], "wayvnc")
        wait_for("wayvnc", lambda: os.path.exists(self.path("vnc")))

        self.start_portals()

    def start_portals(self, backends=True):
        """pipewire before the portals, the wlroots one before the front end;
        without backends, the front end alone, which offers no Screenshot."""
        first = len(self.pids)
        os.makedirs(self.path("portals"), exist_ok=True)
        if backends:
            self.spawn(["pipewire"], "pipewire")
            wait_for("pipewire", lambda: os.path.exists(self.path("pipewire-0")))
            self.spawn(["/usr/libexec/xdg-desktop-portal-wlr"], "portal-wlr")
            wait_for("the wlroots portal", lambda: self.has_name("org.freedesktop.impl.portal.desktop.wlr"))
            shutil.copy("/usr/share/xdg-desktop-portal/portals/wlr.portal", self.path("portals"))
            self.write("portals/gtk.portal", ACCESS_PORTAL)
        self.portal_pids = self.pids[first:]
        self.start_front_end()

    def start_front_end(self):
        """The portal's front end, which owns the name programs call."""
        self.spawn(["/usr/libexec/xdg-desktop-portal"], "portal", XDG_DESKTOP_PORTAL_DIR=self.path("portals"))
        self.portal_pids.append(self.pids[-1])
        wait_for("the desktop portal", lambda: self.has_name(PORTAL))

    def end_front_end(self):
        """Ends the front end alone, as a crash would: its backends go on,
        and so does a picker the wlroots one has open."""
        front_end = self.portal_pids.pop()
        end_processes([front_end])
        self.pids.remove(front_end)
        wait_for("the portal's leaving", lambda: not self.has_name(PORTAL))

    def start_stand_in(self, answers):
        """A portal of the test's own in place of the real one
        (tests/e2e/linux/stand_in_portal.py), answering as told."""
        here = os.path.dirname(os.path.abspath(__file__))
        self.spawn(["/usr/bin/python3", "-B", os.path.join(here, "stand_in_portal.py")] + list(answers), "stand-in")
        self.portal_pids.append(self.pids[-1])
        wait_for("the stand-in portal", lambda: self.has_name(PORTAL))

    def stand_in_took(self):
        """The calls the stand-in took, one line each."""
        return self.log("stand-in").splitlines()

    def stop_portals(self):
        ended = self.portal_pids
        end_processes(ended)
        self.pids = [p for p in self.pids if p not in ended]
        self.portal_pids = []
        shutil.rmtree(self.path("portals"), ignore_errors=True)
        os.unlink(self.path("pipewire-0")) if os.path.exists(self.path("pipewire-0")) else None
        wait_for("the portal's leaving", lambda: not self.has_name(PORTAL))

    def picker_open(self):
        """The wlroots portal's picker (slurp) is running."""
        for pid in descendants(self.portal_pids):
            try:
                with open("/proc/%d/comm" % pid) as f:
                    if f.read().strip() == "slurp":
                        return True
            except OSError:
                pass
        return False

    # ---- helpers -------------------------------------------------------------

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, text):
        with open(self.path(name), "w") as f:
            f.write(text)
        os.chown(self.path(name), self.user.pw_uid, self.user.pw_gid)

    def read(self, name):
        try:
            with open(self.path(name)) as f:
                return f.read().strip()
        except OSError:
            return None

    def log(self, name):
        return self.read(name + ".log") or ""

    def _as_user(self):
        return ["setpriv", "--reuid=%d" % self.user.pw_uid, "--regid=%d" % self.user.pw_gid,
                "--init-groups", "--"]

    def spawn(self, argv, name, **extra):
        env = dict(self.env, **extra)
        with open(self.path(name + ".log"), "w") as log:
            p = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                 stderr=subprocess.STDOUT)
        self.pids.append(p.pid)
        return p

    def spawn_as_user(self, argv, name, **extra):
        return self.spawn(self._as_user() + argv, name, **extra)

    def run_as_user(self, argv):
        return subprocess.run(self._as_user() + argv, env=self.env, capture_output=True, check=True).stdout

    def has_name(self, name):
        bus = Gio.DBusConnection.new_for_address_sync(
            self.bus_address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        try:
            reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "NameHasOwner", GLib.Variant("(s)", (name,)), None, 0, -1, None)
            return reply.unpack()[0]
        finally:
            bus.close_sync(None)

    def swaymsg(self, command):
        return self.run_as_user(["swaymsg", command])

    def capture(self, x, y, width, height):
        """A rectangle of the output: a function giving (r, g, b) at a point in it."""
        ppm = self.run_as_user(["grim", "-g", "%d,%d %dx%d" % (x, y, width, height), "-t", "ppm", "-"])
        fields = ppm.split(maxsplit=4)
        w, data = int(fields[1]), fields[4]
        return lambda px, py: tuple(data[(py * w + px) * 3:(py * w + px) * 3 + 3])

    def stop(self):
        end_processes(self.pids)
        self.pids = []
        shutil.rmtree(self.dir, ignore_errors=True)


def end_processes(started):
    """Ends the given processes and every process below them, by id."""
    every = descendants(started) + started[::-1]
    for pid in every:
        try:
            os.kill(pid, 15)
        except OSError:
            pass
    end = time.monotonic() + 5
    for pid in every:
        while time.monotonic() < end:
            try:
                if os.waitpid(pid, os.WNOHANG)[0] == pid:
                    break
            except ChildProcessError:  # not a child of ours: gone once kill -0 fails
                try:
                    os.kill(pid, 0)
                except OSError:
                    break
            time.sleep(0.02)
        else:
            try:
                os.kill(pid, 9)
            except OSError:
                pass
