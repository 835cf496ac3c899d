#!/usr/bin/env bash
# How often the import finds a MIDI file's tune, on POP909's 909 songs (MIT licence; each song's
# MELODY track is its sung tune, BRIDGE a second melody line, PIANO the accompaniment). Give it
# where POP909 is: the dataset's repository (its POP909.zip or the folder unpacked from it), or a
# folder of the songs' NNN.mid files. Builds the evaluation in build-eval and prints its figures.
#
#   scripts/midi_voice_evaluation.sh ~/POP909-Dataset
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 POP909-FOLDER" >&2
  exit 2
fi
data=$(realpath "$1")
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -d "$data/POP909" ]; then
  data="$data/POP909"
elif [ -f "$data/POP909.zip" ]; then
  unzip -q "$data/POP909.zip" -d "$work"
  data="$work/POP909"
fi
# The songs, not their other versions (versions/NNN-vK.mid).
find "$data" -path '*/versions' -prune -o -regex '.*/[0-9]+\.mid' -print | sort > "$work/songs"
if [ ! -s "$work/songs" ]; then
  echo "no NNN.mid files under $1" >&2
  exit 1
fi
cmake -S . -B build-eval -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTECLORIA_BUILD_UI=OFF \
  -DTECLORIA_BENCH=ON >/dev/null
cmake --build build-eval --target tecloria_midi_voice_evaluation -j 2 >/dev/null
xargs -d '\n' ./build-eval/bench/tecloria_midi_voice_evaluation MELODY < "$work/songs" | tail -n 6
