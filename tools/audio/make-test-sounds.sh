#!/bin/sh
# Makes the small Ogg Vorbis files the audio tests play (tests/fixtures/audio/).
# Needs sox and oggenc (Debian: sox, vorbis-tools). Fixed serial numbers keep the output stable.
set -eu
out="$(cd "$(dirname "$0")/../.." && pwd)/tests/fixtures/audio"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# sox writes 16-bit samples without dither (-D) so silent stretches stay exactly zero.
synth() { # file seconds channels effects...
    file=$1 seconds=$2 channels=$3
    shift 3
    sox -D -n -r 44100 -b 16 -c "$channels" "$work/$file" synth "$seconds" "$@"
}
encode() { # wav ogg serial
    oggenc -Q -q 3 -s "$3" -o "$work/$2" "$work/$1"
}

# tone.ogg: 2 s of a 440 Hz sine at 0.3 on the left and 660 Hz at 0.8 on the right, then 3 s of
# silence on both, so the envelope can be seen to follow the left channel and then decay.
synth tone-sound.wav 2 2 sine 440 sine 660 remix 1v0.3 2v0.8
sox -D "$work/tone-sound.wav" "$work/tone.wav" pad 0 3
encode tone.wav tone.ogg 101

# chained.ogg: two logical streams. The first (1.2 s, 52920 frames, which is no multiple of a
# 11025-frame buffer) rises in pitch so every position sounds different; the second is a loud
# square wave that must never be heard.
synth first.wav 1.2 2 sine 200-900 sine 300-1200 remix 1v0.5 2v0.4
synth second.wav 1 2 square 1000 square 1000 remix 1v0.6 2v0.6
encode first.wav first.ogg 201
encode second.wav second.ogg 202
cat "$work/first.ogg" "$work/second.ogg" > "$work/chained.ogg"

# mono.ogg: 2 s of one channel.
synth mono.wav 2 1 sine 500 vol 0.5
encode mono.wav mono.ogg 301

cp "$work/tone.ogg" "$work/chained.ogg" "$work/mono.ogg" "$out/"
ls -l "$out"
