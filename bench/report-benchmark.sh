#!/usr/bin/env bash
# Report benchmark: crawls the synthetic 20 000-page site (bench/gensite.py,
# served by nginx on 127.0.0.1) with quillet-cli, then makes the analysis and
# the domain report as PDF files and the URL report of the start page from the
# command line, printing each one's wall time, peak memory, pages and size.
#
#   bench/report-benchmark.sh [--pages N] [--port P]
#
# Targets: the analysis report in under 5 s to a PDF under 5 MB, the URL
# report in under 1 s, peak memory under 300 MB.
set -euo pipefail
exec "$(cd "$(dirname "$0")" && pwd)/run-benchmark.sh" --reports --no-wget "$@"
