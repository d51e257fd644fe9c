#!/usr/bin/env bash
# Gathers what an art review looks at into one folder (default: build/art-review): the placeholder art's
# contact sheet, the menu, each truck's first level with customers ordering, and the pause, win and lose
# popups over their dim, each screen with its layout file beside it. Runs the game under a virtual X server.
#   tools/art-review.sh [OUTPUT FOLDER] [--show-picture-names]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
out="${1:-$build/art-review}"
names=()
[ "${2:-}" = "--show-picture-names" ] && names=(--show-picture-names)
[ -x "$build/panterra" ] || ./scripts/build.sh
mkdir -p "$out"
cp "$build/assets/generated/contact-sheet.png" "$out/contact-sheet.png"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One screen: the game's arguments after the common ones; the shot and its layout file land in $out.
shot() {
  local name="$1"
  shift
  local data="$work/$name"
  mkdir -p "$data"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/panterra" --window --fixed-step "${names[@]}" --screenshot "$out/$name.png" --data-dir "$data" \
    --layout-file "$data/layout.json" "$@" \
    >"$data/out.txt" 2>&1 || { cat "$data/out.txt" >&2; return 1; }
  [ -f "$data/layout.json" ] && cp "$data/layout.json" "$out/$name.layout.json"
  echo "art-review: $out/$name.png"
}

shot menu --frames 900
shot donut-truck-1 --level DonutTruck 1 --until order --frames 3000
shot burger-truck-11 --level BurgerTruck 11 --until order --frames 3000
shot breakfast-dinner-truck-32 --level BreakfastDinnerTruck 32 --until order --frames 3000
shot steak-grill-truck-71 --level SteakGrillTruck 71 --until order --frames 3000

# The pause popup: the back key once a customer stands; the shot at the run's last frame.
pause() {
  local data="$work/pause"
  mkdir -p "$data"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$0" --window --fixed-step "${@}" &
    game=$!
    for _ in $(seq 300); do
      grep -q customer-standing "'"$data"'/play-log.jsonl" 2>/dev/null && break
      sleep 0.1
    done
    xdotool search --sync --name "^Panterra$" windowfocus --sync key Escape
    wait $game' "$build/panterra" "${names[@]}" --level DonutTruck 1 --frames 1400 \
    --screenshot "$out/pause.png" --data-dir "$data" --layout-file "$data/layout.json" >"$data/out.txt" 2>&1 ||
    { cat "$data/out.txt" >&2; return 1; }
  [ -f "$data/layout.json" ] && cp "$data/layout.json" "$out/pause.layout.json"
  echo "art-review: $out/pause.png"
}
pause

# The win popup: the scripted player plays level 1 to its end and stays on the popup.
shot win --level DonutTruck 1 --autoplay --frames 3800

# The lose popup: a timed level left alone runs out of time; the offer of more time is closed.
lose() {
  local data="$work/lose"
  mkdir -p "$data"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    layout="'"$data"'/layout.json"
    "$0" --window --fixed-step "${@}" &
    game=$!
    # Where a popup part is drawn (its centre, window pixels), once it is.
    where() {
      python3 -c "import json,sys
for o in json.load(open(sys.argv[1]))[\"objects\"]:
    if o[\"path\"].endswith(sys.argv[2]):
        x, y, w, h = o[\"rect\"]; print(int(x + w / 2), int(y + h / 2)); break" "$layout" "$1" 2>/dev/null
    }
    for _ in $(seq 900); do
      at=$(where PopupConfirmBuySupportBooster/ButtonExit) && [ -n "$at" ] && break
      sleep 0.1
    done
    xdotool search --sync --name "^Panterra$" windowfocus --sync
    # Tapped until the lose popup shows (a tap during the offer'"'"'s opening is not taken).
    for _ in $(seq 20); do
      [ -n "$(where PopupLose/ButtonReplay)" ] && break
      at=$(where PopupConfirmBuySupportBooster/ButtonExit)
      [ -n "$at" ] && xdotool mousemove --sync $at click 1
      sleep 1
    done
    wait $game' "$build/panterra" "${names[@]}" --level DonutTruck 10 --frames 9000 \
    --screenshot "$out/lose.png" --data-dir "$data" --layout-file "$data/layout.json" >"$data/out.txt" 2>&1 ||
    { cat "$data/out.txt" >&2; return 1; }
  [ -f "$data/layout.json" ] && cp "$data/layout.json" "$out/lose.layout.json"
  echo "art-review: $out/lose.png"
}
lose
