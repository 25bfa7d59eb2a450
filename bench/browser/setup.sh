#!/bin/sh
# What bench_browser compares the client with: Debian's Chromium. Not part of the build, the tests
# or CI; run once, as root, before the benchmark.
set -e
command -v chromium >/dev/null 2>&1 && exit 0
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends chromium
