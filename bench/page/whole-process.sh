#!/usr/bin/env bash
# Whole process, timed from outside: the editor opening a page of N shapes and N glued
# connectors to its first picture, against rsvg-convert rendering the same content part on a
# page of 4,095 pixels square (the editor's page is no larger), run by run in turn. Prints each
# run, the medians and the median of the ratios pair by pair.
#
# The editor's time runs from the start of its process to the end of it, started with the
# document file as a file manager starts it and ended right after the first frame in which its
# window shows the opened page: the page built where the canvas looks, painted into the
# window's pixels and handed to the screen, nothing covering the canvas
# (DIAGRAMS_EXIT_AFTER_PAGE_FRAME). That is what a user sees first. The settled picture of a
# start (DIAGRAMS_SCREENSHOT) waits on top of that for the properties panel's fade and a quiet
# moment, and writes a PNG: SETTLED=1 times that instead.
# rsvg-convert's time is its whole process too: read, render, write the PNG.
#
#   [SETTLED=1] bench/page/whole-process.sh [N] [RUNS] [BUILD]
#
# N defaults to 10000, RUNS to 7, BUILD to build/bench (what `scripts/bench` builds; it must
# hold bin/diagrams and bin/bench_page).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
n=${1:-10000}
runs=${2:-7}
build=${3:-$root/build/bench}
diagrams=$build/bin/diagrams
page=$build/bin/bench_page
for tool in "$diagrams" "$page"; do
  [ -x "$tool" ] || { echo "missing $tool: run scripts/bench page first" >&2; exit 2; }
done
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is not installed" >&2; exit 2; }
command -v zip >/dev/null || { echo "zip is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pack" "$work/home"
QT_QPA_PLATFORM=offscreen "$page" --content "$n" >"$work/pack/content.xml"
printf '<metadocument/>' >"$work/pack/meta.xml"
(cd "$work/pack" && zip -q -X ../Big.kvg content.xml meta.xml)

if [ "${SETTLED:-0}" = 1 ]; then
  until=(DIAGRAMS_SCREENSHOT="$work/editor.png" DIAGRAMS_EXIT_AFTER_SCREENSHOT=1)
  expect="docOpen=1"
else
  until=(DIAGRAMS_EXIT_AFTER_PAGE_FRAME=1)
  expect="page painted docOpen=1"
fi

# The editor runs on its own launch channel and home, so it never hands the open to an
# editor already running and never touches the user's documents.
run_editor() {
  env -u XDG_DOCUMENTS_DIR HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=offscreen \
    DIAGRAMS_LAUNCH_CHANNEL="diagrams-bench-$$" "${until[@]}" "$diagrams" "$work/Big.kvg" >"$work/editor.log" 2>&1
  grep -q "$expect" "$work/editor.log" || { echo "the editor did not show the page:" >&2; cat "$work/editor.log" >&2; exit 1; }
}
run_rsvg() { rsvg-convert "$work/pack/content.xml" --page-width 4095 --page-height 4095 -o "$work/rsvg.png"; }
now() { date +%s%N; }
ms() { echo $((($2 - $1) / 1000000)); }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

run_editor; run_rsvg  # warm-up: caches, fonts
: >"$work/editor.ms"; : >"$work/rsvg.ms"; : >"$work/ratio"
for i in $(seq "$runs"); do
  t0=$(now); run_editor; t1=$(now); run_rsvg; t2=$(now)
  a=$(ms "$t0" "$t1"); b=$(ms "$t1" "$t2")
  echo "$a" >>"$work/editor.ms"; echo "$b" >>"$work/rsvg.ms"
  awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f\n", a / b }' >>"$work/ratio"
  echo "run $i: editor $a ms, rsvg-convert $b ms"
done
echo "N=$n runs=$runs editor median $(median <"$work/editor.ms") ms," \
  "rsvg-convert median $(median <"$work/rsvg.ms") ms, ratio median $(median <"$work/ratio")"
