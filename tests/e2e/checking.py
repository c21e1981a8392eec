"""What every end-to-end suite shares: counting and telling checks, waiting
for a condition by polling, and the information box's expected text."""
import time

DEADLINE = 10.0  # seconds; every wait polls for its condition until then

results = {"passed": 0, "failed": 0}

INFO_TEXT = "\n".join([
    " " * 18 + "Kolorvik", "",
    "F4  Colour at the cursor display toggled",
    "F5 for displays at non standard magnification",
    "F6 for displays at 125% magnification",
    "F7 for displays at 150% magnification",
    "F8 for displays at 200% magnification", "",
    " " * 22 + "Have fun!"])


def report(name, ok, detail=""):
    results["passed" if ok else "failed"] += 1
    if len(detail) > 600:  # a long text is told by its ends
        detail = detail[:300] + " ... " + detail[-300:]
    print("%s %s%s" % ("PASS" if ok else "FAIL", name, "" if ok else ": " + detail), flush=True)


def poll(read, want, deadline=DEADLINE):
    """Reads until the value is `want` (or satisfies it, if callable)."""
    end = time.monotonic() + deadline
    seen = None
    while True:
        try:
            seen = read()
        except Exception as e:  # not there yet, or in the middle of closing
            first = str(e).splitlines()[0] if str(e) else type(e).__name__
            seen = "<%s>" % first
        if (want(seen) if callable(want) else seen == want) or time.monotonic() > end:
            return seen
        time.sleep(0.05)


def expect(name, read, want, deadline=DEADLINE):
    seen = poll(read, want, deadline)
    ok = want(seen) if callable(want) else seen == want
    report(name, ok, "saw %r, wanted %r" % (seen, want))
    return ok
