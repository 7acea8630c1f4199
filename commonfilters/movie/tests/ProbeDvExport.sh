#!/bin/sh
# An exported DV file as ffprobe reads it: 720xHEIGHT DV pictures at RATE and
# 48 kHz 16-bit stereo sound, about two seconds long.
# Arguments: file, height, frame rate as ffprobe writes it, frame count.
set -e
out=$(ffprobe -v error -show_entries stream=codec_type,codec_name,width,height,r_frame_rate,sample_rate,channels:format=format_name,duration \
    -of default=noprint_wrappers=1 "$1")
echo "$out"
echo "$out" | grep -q '^format_name=dv$'
[ "$(echo "$out" | grep -c '^codec_type=video$')" = 1 ]
[ "$(echo "$out" | grep -c '^codec_type=audio$')" = 1 ]
echo "$out" | grep -q '^codec_name=dvvideo$'
echo "$out" | grep -q '^width=720$'
echo "$out" | grep -q "^height=$2\$"
echo "$out" | grep -q "^r_frame_rate=$3\$"
echo "$out" | grep -q '^codec_name=pcm_s16le$'
echo "$out" | grep -q '^sample_rate=48000$'
echo "$out" | grep -q '^channels=2$'
duration=$(echo "$out" | sed -n 's/^duration=//p')
awk -v d="$duration" 'BEGIN { exit !(d > 1.9 && d < 2.1) }'
# Every frame decodes, and the sound is the tone, not the silence padding.
frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$1")
echo "frames=$frames"
awk -v n="$frames" -v want="$4" 'BEGIN { exit !(n >= want - 2 && n <= want + 2) }'
level=$(ffmpeg -v info -i "$1" -map 0:a -af volumedetect -f null - 2>&1 | sed -n 's/.*mean_volume: \([-0-9.]*\) dB/\1/p')
echo "mean_volume=$level"
awk -v l="$level" 'BEGIN { exit !(l > -40) }'
# A tone, not its byte-swapped noise: hardly anything above 4 kHz.
high=$(ffmpeg -v info -i "$1" -map 0:a -af highpass=f=4000,highpass=f=4000,volumedetect -f null - 2>&1 |
    sed -n 's/.*mean_volume: \([-0-9.]*\) dB/\1/p')
echo "mean_volume_above_4k=$high"
awk -v l="$high" 'BEGIN { exit !(l < -40) }'
