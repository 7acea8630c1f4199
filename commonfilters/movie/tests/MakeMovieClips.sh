#!/bin/sh
# Movie clips of the decoder tests, made in the folder given: two seconds of a
# picture red above and blue below with a 1 kHz tone, in five containers, a
# longer clip to seek in, a cut one and one that is no movie at all.
set -e
dir="$1"
mkdir -p "$dir"
cd "$dir"
ff() { ffmpeg -loglevel error -y "$@"; }
pic() {
    echo "color=c=red:size=$1:rate=25:duration=$2[t];color=c=blue:size=$1:rate=25:duration=$2[b];[b]crop=iw:ih/2:0:0[h];[t][h]overlay=0:H/2"
}
tone() { echo "sine=frequency=1000:sample_rate=44100:duration=$1"; }
ff -f lavfi -i "$(pic 160x120 2)" -f lavfi -i "$(tone 2)" -ac 2 -c:v libx264 -pix_fmt yuv420p -c:a aac \
    -movflags +faststart clip.mp4
ff -f lavfi -i "$(pic 160x120 2)" -f lavfi -i "$(tone 2)" -ac 2 -c:v libx264 -pix_fmt yuv420p -c:a pcm_s16be clip.mov
# Sound at 2 kHz: each media sample (1024 frames) holds more than the
# decoder's half-second buffer.
ff -f lavfi -i "$(pic 160x120 2)" -f lavfi -i sine=frequency=300:sample_rate=2000:duration=2 -ac 2 \
    -c:v libx264 -pix_fmt yuv420p -c:a pcm_s16be chunks.mov
ff -f lavfi -i "$(pic 176x144 2)" -f lavfi -i "$(tone 2)" -ac 1 -ar 22050 -c:v libx264 -pix_fmt yuv420p -c:a aac \
    clip.3gp
ff -f lavfi -i "$(pic 160x120 2)" -f lavfi -i "$(tone 2)" -ac 2 -c:v libvpx -pix_fmt yuv420p -b:v 200k -c:a libvorbis clip.webm
ff -f lavfi -i "$(pic 160x120 2)" -f lavfi -i "$(tone 2)" -ac 2 -c:v mpeg4 -pix_fmt yuv420p -q:v 3 -c:a libmp3lame -b:a 128k clip.avi
ff -f lavfi -i "$(pic 160x120 12)" -f lavfi -i "$(tone 12)" -ac 2 -c:v libx264 -pix_fmt yuv420p -g 25 -c:a aac \
    -movflags +faststart long.mp4
ff -f lavfi -i "$(tone 3)" -ac 2 -c:a aac sound.m4a
size=$(wc -c < long.mp4)
head -c $((size * 60 / 100)) long.mp4 > cut.mp4
echo "no movie in here" > text.mp4
printf '1\n00:00:00,000 --> 00:00:01,000\nwords\n' > words.srt
ff -i words.srt -c:s srt text.mkv
# The 29.97 frames/s picture an NTSC DV export is made from.
ff -f lavfi -i "color=c=green:size=160x120:rate=30000/1001:duration=2" -f lavfi -i "$(tone 2)" -ac 2 \
    -c:v libx264 -pix_fmt yuv420p -c:a pcm_s16be ntsc.mov
# Six seconds of picture with one second of sound.
ff -f lavfi -i "$(pic 160x120 6)" -f lavfi -i "$(tone 1)" -ac 2 -c:v libx264 -pix_fmt yuv420p -c:a aac \
    short_sound.mp4
