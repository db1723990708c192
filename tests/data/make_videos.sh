#!/usr/bin/env bash
# Regenerates the small test videos and pictures of this folder with ffmpeg
# (libx264 and the native AAC encoder). Run from anywhere.
set -euo pipefail
cd "$(dirname "$0")"

common=(-hide_banner -loglevel error -y)
out=(-map_metadata -1 -fflags +bitexact)
h264=(-c:v libx264 -preset veryslow -crf 30 -pix_fmt yuv420p -profile:v main -flags:v +bitexact)
aac=(-c:a aac -b:a 24k -ac 1 -ar 22050 -flags:a +bitexact)

# A solid colour with a tone: a picture the tests can recognise by one pixel.
solid() { # colour size seconds file
    ffmpeg "${common[@]}" -f lavfi -i "color=c=$1:size=$2:rate=25:duration=$3" \
        -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=$3" \
        "${h264[@]}" "${aac[@]}" "${out[@]}" -shortest -movflags +faststart "$4"
}

solid 0xFF8000 320x180 2 solid_orange_320x180_2s.mp4
solid 0x00A0A0 160x90 1 solid_teal_160x90_1s.mp4
# Long enough that a picture seen on the screen is still there when a click on it is
# handled, on a slow machine as well.
solid 0xC000C0 160x90 12 solid_magenta_160x90_12s.mp4
solid 0x2060E0 160x90 12 solid_blue_160x90_12s.mp4

# Without sound: under Wine every player with a sound track grows until it is shut down
# (its null sound device), which would hide what the players themselves leave behind.
ffmpeg "${common[@]}" -f lavfi -i "color=c=0x00A0A0:size=160x90:rate=25:duration=1" \
    "${h264[@]}" "${out[@]}" -an -movflags +faststart solid_teal_160x90_1s_silent.mp4
ffmpeg "${common[@]}" -f lavfi -i "color=c=0x2060E0:size=160x90:rate=25:duration=12" \
    "${h264[@]}" "${out[@]}" -an -movflags +faststart solid_blue_160x90_12s_silent.mp4

# Where one video gives way to the next: two clips of one colour each, and one that is
# orange for 2 s and then blue (a library of one shows where it starts again), 4 s each.
silent() { # colour size seconds file
    ffmpeg "${common[@]}" -f lavfi -i "color=c=$1:size=$2:rate=25:duration=$3" \
        "${h264[@]}" "${out[@]}" -an -movflags +faststart "$4"
}
silent 0xFF8000 160x90 4 solid_orange_160x90_4s_silent.mp4
silent 0x2060E0 160x90 4 solid_blue_160x90_4s_silent.mp4
ffmpeg "${common[@]}" -f lavfi -i "color=c=0xFF8000:size=160x90:rate=25:duration=2" \
    -f lavfi -i "color=c=0x2060E0:size=160x90:rate=25:duration=2" -filter_complex "[0][1]concat=n=2:v=1:a=0[v]" \
    -map "[v]" "${h264[@]}" "${out[@]}" -an -movflags +faststart halves_orange_blue_160x90_4s_silent.mp4

# Frames too large for a 32-bit process (8K), and the largest that still plays (DCI 4K):
# two frames of one colour each, a few kilobytes. The 8K one keeps its index at the end
# of the file, as most cameras write it.
ffmpeg "${common[@]}" -f lavfi -i "color=c=0x40C040:size=7680x4320:rate=25:duration=0.08" \
    "${h264[@]}" -level:v 6.1 "${out[@]}" -an solid_green_7680x4320_2frames.mp4
ffmpeg "${common[@]}" -f lavfi -i "color=c=0x40C040:size=4096x2160:rate=25:duration=0.08" \
    "${h264[@]}" -level:v 5.1 "${out[@]}" -an -movflags +faststart solid_green_4096x2160_2frames.mp4

# 4:1, red | green | blue in 3/8, 1/4, 3/8 of the width: shown centre-cropped in a
# square window only the green part remains.
ffmpeg "${common[@]}" \
    -f lavfi -i "color=c=red:size=120x80:rate=25:duration=4" \
    -f lavfi -i "color=c=lime:size=80x80:rate=25:duration=4" \
    -f lavfi -i "color=c=blue:size=120x80:rate=25:duration=4" \
    -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=4" \
    -filter_complex "[0][1][2]hstack=inputs=3[v]" -map "[v]" -map 3 \
    "${h264[@]}" "${aac[@]}" "${out[@]}" -shortest -movflags +faststart stripes_4to1_320x80_4s.mp4

# Bytes that no demultiplexer accepts, under a video file name.
printf 'This is not a video file, only text under a video name.\n' > not_a_video.mp4

# A logo picture: 32 x 16, pure red.
ffmpeg "${common[@]}" -f lavfi -i "color=c=red:size=32x16" -frames:v 1 "${out[@]}" -flags +bitexact logo_red_32x16.png
