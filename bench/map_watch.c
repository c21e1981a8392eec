/* Starts a program and measures it from outside: the time from its start until
   its first top-level window is mapped, until something is first drawn into
   that window, and its peak resident memory. The window is then closed as a
   window manager would close it.

   map_watch SETTLE_MS PROGRAM [ARGS...]
   prints: map_ms=<ms> drawn_ms=<ms> peak_rss_kb=<kB> exit=<code or -signal> */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

static long window_pid(Display* d, Window w) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  long pid = -1;
  Atom net_wm_pid = XInternAtom(d, "_NET_WM_PID", False);
  if (XGetWindowProperty(d, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data != NULL && count == 1) {
    pid = (long)*(unsigned long*)data;
  }
  if (data != NULL) XFree(data);
  return pid;
}

/* Waits for events until `deadline`; returns 0 when it passed. */
static int next_event(Display* d, XEvent* e, double deadline) {
  while (!XPending(d)) {
    const double left = deadline - now_ms();
    if (left <= 0) return 0;
    struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, (int)left + 1);
  }
  XNextEvent(d, e);
  return 1;
}

/* Windows that cannot be watched (input-only ones, or gone already) are of
   no interest: their errors are dropped. */
static int ignore_error(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

static void request_close(Display* d, Window w) {
  XEvent e = {0};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: map_watch SETTLE_MS PROGRAM [ARGS...]\n");
    return 2;
  }
  const double settle = atof(argv[1]);
  Display* d = XOpenDisplay(NULL);
  if (d == NULL) {
    fprintf(stderr, "map_watch: no X display\n");
    return 2;
  }
  XSetErrorHandler(ignore_error);
  Window root = DefaultRootWindow(d);
  int damageEvent = 0;
  int damageError = 0;
  if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
    fprintf(stderr, "map_watch: the X server has no DAMAGE extension\n");
    return 2;
  }
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  const double start = now_ms();
  const pid_t child = fork();
  if (child > 0) setpgid(child, child);
  if (child == 0) {
    setpgid(0, 0); /* a group of its own, so that helpers it forks end too */
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, 1);
      dup2(quiet, 2);
    }
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  double mapped = -1;
  double drawn = -1;
  Window window = 0;
  XEvent e;
  const double deadline = start + 30000;
  while (drawn < 0 && next_event(d, &e, deadline)) {
    /* Watched from creation on, so that no drawing can slip past. */
    if (e.type == CreateNotify && !e.xcreatewindow.override_redirect) {
      XDamageCreate(d, e.xcreatewindow.window, XDamageReportNonEmpty);
    } else if (e.type == MapNotify && mapped < 0 && !e.xmap.override_redirect &&
               window_pid(d, e.xmap.window) == child) {
      /* Some programs map a helper window first: count only the child's. */
      mapped = now_ms() - start;
      window = e.xmap.window;
    } else if (e.type == damageEvent + XDamageNotify && window != 0 &&
               ((XDamageNotifyEvent*)&e)->drawable == window) {
      drawn = now_ms() - start;
    }
  }
  /* Let it finish starting up (idle work) before it is closed. */
  const double settleEnd = now_ms() + settle;
  while (next_event(d, &e, settleEnd)) {
  }
  if (window != 0) request_close(d, window);

  int status = 0;
  struct rusage usage;
  const double closeEnd = now_ms() + 5000;
  pid_t done = 0;
  while ((done = wait4(child, &status, WNOHANG, &usage)) == 0 && now_ms() < closeEnd) {
    struct timespec t = {0, 10L * 1000 * 1000};
    nanosleep(&t, NULL);
  }
  if (done == 0) {
    kill(child, SIGTERM);
    wait4(child, &status, 0, &usage);
  }
  kill(-child, SIGKILL); /* whatever of its group is left */
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  printf("map_ms=%.1f drawn_ms=%.1f peak_rss_kb=%ld exit=%d\n", mapped, drawn, usage.ru_maxrss, code);
  XCloseDisplay(d);
  return drawn < 0 ? 1 : 0;
}
