#!/usr/bin/env bash
# Renders the program's pictures (assets/icons, assets/images, the desktop icons in
# packaging/linux/icons) from their SVG sources in assets/src.
# The build does not run this: the PNG/JPG files are committed. Run it after changing a source:
#   scripts/make-assets.sh
# Needs rsvg-convert (librsvg2-bin) and, for the one JPG, ImageMagick's convert (imagemagick).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
src=$root/assets/src
icons=$root/assets/icons
images=$root/assets/images

for tool in rsvg-convert convert; do
  command -v "$tool" >/dev/null || { echo "make-assets: $tool is missing (scripts/bootstrap.sh installs it)" >&2; exit 1; }
done

# Colours of the one-colour glyphs (the sources draw in currentColor; black when viewed on their own).
white='#FFFFFF'
black='#000000'
primary='#25314C' # appPrimaryColor
grey='#757575'    # attach control of the chat composer
lightgrey='#9E9E9E'
red='#F44336'     # assignmentRedColor
green='#4CAF50'

# mono SOURCE COLOUR SIZE OUTPUT: a one-colour glyph drawn in COLOUR, SIZE x SIZE pixels.
mono() {
  sed "0,/<svg /s//<svg color=\"$2\" /" "$src/$1.svg" | rsvg-convert -w "$3" -h "$3" -o "$4"
}

# art SOURCE SIZE OUTPUT: a picture with its own colours.
art() {
  rsvg-convert -w "$2" -h "$2" -o "$3" "$src/$1.svg"
}

mkdir -p "$icons/ui" "$images"

# Section pictures: white on the dark sidebar, black ("_black") on the white tiles of the search screen.
menu=(home_icon profile_icon video_icon quiz_icon assignment_icon files_icon discover_icon notes_icon
  certificate_icon buy_books_icon info_icon feedback_icon contact_us_icon logout_icon)
for name in "${menu[@]}"; do
  mono "$name" "$white" 96 "$icons/$name.png"
  mono "$name" "$black" 96 "$icons/${name}_black.png"
done

# Button and picker pictures.
mono download "$white" 96 "$icons/download.png"                               # on the dark "Download" button
mono join_meeting_header_bar "$white" 96 "$icons/join_meeting_header_bar.png" # on the red "Join Meeting" button
mono upload "$primary" 96 "$icons/upload.png"                                 # in the white picker boxes
art send_icon 96 "$icons/send_icon.png"
art exit_icon 96 "$icons/exit_icon.png"
art google_icon 96 "$icons/google_icon.png"

# Empty states (shown at 180 x 180; drawn at twice that for sharp high-density screens).
art no_quiz 360 "$icons/no_quiz.png"
art no_assignment 360 "$icons/no_assignment.png"
art no_files_icon 360 "$images/no_files_icon.png"

# Logo, file-type pictures and the profile placeholder.
art qemi_icon 512 "$images/qemi_icon.png"
for name in doc_icon gallery_icon figma_icon ai_icon; do
  art "$name" 96 "$images/$name.png"
done
tmp=$(mktemp --suffix=.png)
trap 'rm -f "$tmp"' EXIT
art profile_placeholder 256 "$tmp"
convert "$tmp" -background '#D7DCE5' -flatten -strip -quality 92 "$images/profile_placeholder.jpg"

# Small control glyphs: assets/icons/ui/NAME_COLOUR.png.
ui() { # GLYPH-SOURCE OUTPUT-NAME COLOUR-NAME...
  local source=$1 name=$2
  shift 2
  for colour in "$@"; do
    mono "$source" "${!colour}" 96 "$icons/ui/${name}_$colour.png"
  done
}
ui ui_search search primary
ui ui_timer timer black
ui ui_calendar calendar black lightgrey
ui ui_attach attach grey
ui ui_done_all done_all primary
ui download download primary white black
ui ui_edit edit white
ui ui_close close red black white
ui ui_play play primary white
ui ui_pause pause primary white
ui ui_expand_more expand_more white
ui ui_expand_less expand_less white
ui ui_check_circle check_circle green
ui ui_upload_file upload_file black
ui ui_error error grey
ui ui_volume_up volume_up white
ui ui_volume_off volume_off white
ui ui_replay_10 replay_10 white
ui ui_forward_10 forward_10 white
ui ui_settings settings white
ui ui_fullscreen fullscreen white
ui ui_fullscreen_exit fullscreen_exit white

# The program's icon for the desktop (the Debian package installs them in the hicolor theme).
for size in 16 24 32 48 64 128 256 512; do
  mkdir -p "$root/packaging/linux/icons/${size}x$size"
  art qemi_icon "$size" "$root/packaging/linux/icons/${size}x$size/qemi.png"
done

# The Windows installer's icon, from four of them.
convert "$root"/packaging/linux/icons/{16x16,32x32,48x48,256x256}/qemi.png "$root/packaging/windows/qemi.ico"

echo "make-assets: pictures written under $root/assets and $root/packaging/linux/icons"
