#!/usr/bin/env python3
"""Serves the page's folder (build/web/page) on 127.0.0.1 as a static host
should: index.html and the service worker with "Cache-Control: no-cache"
(asked again at every visit), every other file, whose name carries a hash of
its content, as kept for a year and never changed; validators from the
content (an ETag), not the file's time, so that a build whose files are older
than the visitor's copy is served too; and index.html's content security
policy as a response header as well, with framing by other sites forbidden,
which a <meta> policy cannot say.

usage: serve_page.py [--bind ADDRESS] [--directory DIR] [PORT]"""
import argparse
import functools
import hashlib
import http.server
import io
import os
import re
import sys

REVALIDATED = {"index.html", "service-worker.js"}
POLICY = re.compile(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">')


class PageHandler(http.server.SimpleHTTPRequestHandler):
    """Only files of the folder, under the headers above; no directory listings."""

    def log_message(self, *args):
        if not getattr(self.server, "quiet", False):
            super().log_message(*args)

    def copyfile(self, source, outputfile):
        try:
            super().copyfile(source, outputfile)
        except ConnectionError:
            pass  # the browser went on without the rest (a reload, a new page)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the usual redirect to the folder's own URL
            path = os.path.join(path, "index.html")
        name = os.path.basename(path)
        try:
            f = open(path, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        with f:
            body = f.read()
        tag = '"%s"' % hashlib.sha256(body).hexdigest()[:32]
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_page_headers(name, body, tag)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(len(body)))
        self.send_page_headers(name, body, tag)
        self.end_headers()
        return io.BytesIO(body)

    def send_page_headers(self, name, body, tag):
        self.send_header("ETag", tag)
        if name in REVALIDATED:
            self.send_header("Cache-Control", "no-cache")
        else:
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        self.send_header("X-Content-Type-Options", "nosniff")
        if name == "index.html":
            found = POLICY.search(body.decode("utf-8", "replace"))
            if found:
                self.send_header("Content-Security-Policy", found.group(1) + "; frame-ancestors 'none'")
            self.send_header("X-Frame-Options", "DENY")


def server(directory, bind="127.0.0.1", port=0, quiet=False):
    """A threading server for the folder; port 0 takes a free one."""
    handler = functools.partial(PageHandler, directory=directory)
    made = http.server.ThreadingHTTPServer((bind, port), handler)
    made.quiet = quiet
    return made


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--directory", default=os.getcwd())
    parser.add_argument("port", nargs="?", type=int, default=8000)
    args = parser.parse_args()
    made = server(args.directory, args.bind, args.port)
    try:
        made.serve_forever()
    except KeyboardInterrupt:
        return 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
