#!/bin/sh
# The clips of the file input table, one per container and codec pair.
set -e
out=$1
mkdir -p "$out"
v="-f lavfi -i testsrc=size=160x120:rate=25"
a="-f lavfi -i sine=frequency=440:sample_rate=44100"
make() {
    name=$1
    shift
    ffmpeg -loglevel error -y "$@" -t 1 "$out/$name"
}
make h264.mp4 $v $a -c:v libx264 -pix_fmt yuv420p -c:a aac
make h264.mov $v $a -c:v libx264 -pix_fmt yuv420p -c:a aac
make h264.3gp $v $a -c:v libx264 -pix_fmt yuv420p -c:a aac -ar 44100
make h264.mkv $v $a -c:v libx264 -pix_fmt yuv420p -c:a aac
make vp8.webm $v $a -c:v libvpx -c:a libvorbis
make asp.avi $v $a -c:v mpeg4 -c:a libmp3lame
make xvid.avi $v $a -c:v mpeg4 -vtag XVID -c:a libmp3lame
make mjpeg.avi $v $a -c:v mjpeg -pix_fmt yuvj420p -c:a pcm_s16le
make program.mpg $v $a -c:v mpeg2video -c:a mp2 -f vob
make system.mpg $v $a -c:v mpeg1video -c:a mp2 -f mpeg
make video.flv $v $a -c:v flv -c:a libmp3lame
make theora.ogg $v $a -c:v libtheora -c:a libvorbis
make video.wmv $v $a -c:v wmv2 -c:a wmav2
make sound.wav $a -c:a pcm_s16le
make sound.mp3 $a -c:a libmp3lame
make raw.avi $v $a -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le
