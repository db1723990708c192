#!/usr/bin/env bash
# Makes the demo's library in the program folder given as the argument, unless it has
# one already: three short videos made with ffmpeg, each with a cover taken from one of
# its frames, and the record file that lists them. Paths are stored as Wine sees them
# (drive Z:), in the GBK code page of a Chinese system.
set -euo pipefail
mkdir -p "$1"
folder="$(cd "$1" && pwd)"
records="$folder/chengxupeizhishipinwenjian.peizhi"
[ -e "$records" ] && exit 0

videos="$folder/videos"
covers="$folder/Shipintupinmulu"
mkdir -p "$videos" "$covers"
ffmpeg_args=(-hide_banner -loglevel error -y)
encode=(-t 10 -r 25 -c:v libx264 -preset veryfast -crf 26 -pix_fmt yuv420p -movflags +faststart)

# name | lavfi source
sources=(
    "晚霞渐变|gradients=s=640x360:c0=0xff8c3a:c1=0xd9346a:c2=0x3b1f6e:c3=0x0e1a40:nb_colors=4:speed=0.03:type=linear:seed=7"
    "分形之旅|mandelbrot=s=640x360:rate=25:maxiter=256:end_scale=0.02"
    "生命游戏|life=s=160x90:rate=25:mold=12:ratio=0.15:seed=7:life_color=#7dff8a:death_color=#10402a:mold_color=#0b1a2e,scale=640:360:flags=neighbor"
)

windows_path() { local p="Z:$1"; echo "${p//\//\\}"; }

text=""
number=0
for entry in "${sources[@]}"; do
    name="${entry%%|*}"
    source="${entry#*|}"
    video="$videos/$name.mp4"
    cover="$covers/$number.jpg"
    ffmpeg "${ffmpeg_args[@]}" -f lavfi -i "$source" "${encode[@]}" "$video"
    # A cover is a 24-bit BMP file under a .jpg name, as the program's own capture writes it.
    ffmpeg "${ffmpeg_args[@]}" -ss 3 -i "$video" -frames:v 1 -pix_fmt bgr24 -c:v bmp -f image2 "$cover"
    [ -n "$text" ] && text+=$'\r\n'
    text+="splj@$(windows_path "$video")@tpdz@$(windows_path "$cover")@bznr@@"
    number=$((number + 1))
done
printf '%s' "$text" | iconv -f UTF-8 -t GBK > "$records"
echo "demo library: $number videos in $videos"
