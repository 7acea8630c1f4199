#!/bin/sh
# The exported AIFF as ffprobe reads it: one 44.1 kHz stereo 16-bit stream of about two seconds.
set -e
out=$(ffprobe -v error -show_entries stream=codec_type,codec_name,sample_rate,channels:format=duration \
    -of default=noprint_wrappers=1 "$1")
echo "$out"
[ "$(echo "$out" | grep -c '^codec_type=')" = 1 ]
echo "$out" | grep -q '^codec_name=pcm_s16be$'
echo "$out" | grep -q '^sample_rate=44100$'
echo "$out" | grep -q '^channels=2$'
duration=$(echo "$out" | sed -n 's/^duration=//p')
awk -v d="$duration" 'BEGIN { exit !(d > 1.95 && d < 2.05) }'
