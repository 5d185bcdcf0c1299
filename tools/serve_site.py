#!/usr/bin/env python3
"""Serves a folder of static files (the page, build-web/site/) as a static
host that knows compressed copies does: a request that accepts brotli or
gzip gets FILE.br or FILE.gz when it lies beside FILE, with the matching
Content-Encoding and FILE's own type. Every answer carries the page's
Content-Security-Policy as a header, as written in its index.html.

    tools/serve_site.py [--bind ADDRESS] [--port PORT] FOLDER

Prints the address it serves on (a port of 0 takes a free one), then one
line for each failed request; every fault of its own is one line too.
"""

import argparse
import email.utils
import errno
import functools
import http.server
import html
import os
import re
import sys

# The encodings in the order they are preferred, with their files' suffixes.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
# What the standard library's table lacks or gets wrong for the page.
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
    ".replay": "text/plain; charset=utf-8",
}


POLICY_TAG = re.compile(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)"')


def page_policy(folder):
    """The policy the page's index.html names in its meta tag ("" without one)."""
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as page:
        found = POLICY_TAG.search(page.read())
    return html.unescape(found.group(1)) if found else ""


def say(message):
    print(f"bulls-cows: {message}", file=sys.stderr, flush=True)


def accepted_encodings(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    accepted = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        quality = params.strip()
        if quality.startswith("q=") and quality[2:].strip() in ("0", "0.0", "0.00", "0.000"):
            continue
        if name:
            accepted.add(name.strip().lower())
    return accepted


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # connections kept open, as a host keeps them
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    policy = ""  # the page's Content-Security-Policy

    def end_headers(self):
        # Every answer depends on the request's encodings; a cached copy is
        # checked with the server each time (If-Modified-Since), so that a
        # new build is seen at once.
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        if self.policy:
            self.send_header("Content-Security-Policy", self.policy)
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if os.path.isfile(path):
            accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
            for encoding, suffix in ENCODINGS:
                if encoding in accepted and os.path.isfile(path + suffix):
                    return self.send_encoded(path, encoding, suffix)
        return super().send_head()

    def send_encoded(self, path, encoding, suffix):
        try:
            body = open(path + suffix, "rb")
        except OSError:
            return super().send_head()
        try:
            stat = os.fstat(body.fileno())
            since = self.headers.get("If-Modified-Since")
            if since and self.not_modified_since(since, stat.st_mtime):
                body.close()
                self.send_response(http.HTTPStatus.NOT_MODIFIED)
                self.end_headers()
                return None
            self.send_response(http.HTTPStatus.OK)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", encoding)
            self.send_header("Content-Length", str(stat.st_size))
            self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
            self.end_headers()
            return body
        except Exception:
            body.close()
            raise

    @staticmethod
    def not_modified_since(header, mtime):
        try:
            since = email.utils.parsedate_to_datetime(header)
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return since is not None and int(mtime) <= since.timestamp()

    def log_message(self, format, *args):
        pass  # quiet: only failures are said

    def log_error(self, format, *args):
        say(f"{self.address_string()}: {format % args}")


class SiteServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        error = sys.exc_info()[1]
        if isinstance(error, ConnectionError):
            return  # the browser went away mid-answer (a reload, a closed tab)
        say(f"{client_address[0]}: {error}")


def main():
    parser = argparse.ArgumentParser(description="Serves the page's folder with its compressed copies.")
    parser.add_argument("--bind", default="127.0.0.1", help="the address to listen on (127.0.0.1)")
    parser.add_argument("--port", type=int, default=8000, help="the port (8000; 0 takes a free one)")
    parser.add_argument("folder", help="the folder to serve (build-web/site)")
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.folder, "index.html")):
        say(f"no page in {options.folder}: run make web first")
        return 1
    try:
        SiteHandler.policy = page_policy(options.folder)
    except (OSError, UnicodeDecodeError) as error:
        say(f"cannot read {os.path.join(options.folder, 'index.html')}: {error}")
        return 1
    handler = functools.partial(SiteHandler, directory=options.folder)
    try:
        server = SiteServer((options.bind, options.port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            say(f"port {options.port} on {options.bind} is busy: stop what uses it, "
                f"or choose another port (make web-serve WEB_PORT=8001)")
        else:
            say(f"cannot serve on {options.bind} port {options.port}: {error.strerror}")
        return 1
    host, port = server.server_address[:2]
    print(f"Serving {options.folder} at http://{host}:{port}/ (Ctrl+C stops).", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
