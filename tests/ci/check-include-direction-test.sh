#!/usr/bin/env bash
# The include-direction check itself: it passes on the tree as it stands, and fails, naming the file, the
# line and the rule, on an upward include planted in a temporary copy (never in the tree).
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The stack's folders and the check with its allow-list; nothing else is read.
copy() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/.ci"
  cp "$root/.ci/check-include-direction" "$root/.ci/include-direction-allow" "$work/tree/.ci/"
  for d in engine platform foundation data kitchen level map tutorial shop retention app; do
    [ -d "$root/$d" ] && cp -RL "$root/$d" "$work/tree/$d"
  done
}
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
run() { "$work/tree/.ci/check-include-direction" > "$work/out" 2>&1; }
# Appends an include line to a file of the copy; prints the line number it landed on.
plant() {
  [ -f "$work/tree/$1" ] || fail "no file $1 to plant an include in"
  printf '#include "%s"\n' "$2" >> "$work/tree/$1"
  wc -l < "$work/tree/$1" | tr -d ' '
}
expect_pass() {
  if ! run; then
    fail "$1: the check failed"
    cat "$work/out"
  fi
}
# A planted include that must fail, with the file and line and the two layers in the message.
expect_fail() {
  local what="$1" file="$2" target="$3" from="$4" to="$5" line
  copy
  line=$(plant "$file" "$target")
  if run; then
    fail "$what: the check passed"
    return
  fi
  grep -qF "$file:$line: #include \"$target\": the layer $from may not include the layer $to above it" "$work/out" ||
    {
      fail "$what: no line naming $file:$line and the rule"
      cat "$work/out"
    }
  grep -q "^The stack: engine → platform" "$work/out" || fail "$what: the stack is not stated"
}

copy
expect_pass "the tree as it stands"

expect_fail "foundation reaching the top" foundation/popup/PopupController.cpp app/StartScene.h foundation app
expect_fail "foundation reaching the map" foundation/button/BaseButton.h map/PopupGiftLevel.h foundation \
  "map, tutorial, shop, retention"
expect_fail "a record reaching the foundation" level/records/LevelMission.h foundation/core/ServiceLocator.h \
  "records and data/gamedata" foundation
expect_fail "the game data reaching the rest of data" data/gamedata/FoodData.h data/MenuController.h \
  "records and data/gamedata" data
expect_fail "the engine reaching the platform" engine/core/GameObject.h platform/backend/RemoteConfig.h engine \
  platform
expect_fail "the level reaching the shop" level/Customer.cpp shop/PopupShop.h "kitchen ⇄ level" \
  "map, tutorial, shop, retention"

# Downward, sideways within a layer and through the allow-list: all pass.
copy
plant foundation/popup/PopupBase.cpp retention/records/DailyGiftData.h > /dev/null
plant kitchen/KitchenLayout.cpp level/GameplayController.h > /dev/null
plant level/Customer.cpp kitchen/KitchenLayout.h > /dev/null
plant shop/PopupShop.cpp retention/LivesManager.h > /dev/null
plant foundation/popup/PopupBase.cpp tutorial/TutorialController.h > /dev/null
plant app/main.cpp engine/core/GameObject.h > /dev/null
plant foundation/popup/PopupBase.cpp '<map>' > /dev/null
expect_pass "downward, sideways and allow-listed includes"

# An allow-list entry whose header is gone fails, so the list cannot rot.
copy
echo "shop/NoSuchService.h  # gone" >> "$work/tree/.ci/include-direction-allow"
if run; then fail "a stale allow-list entry passed"; fi
grep -qF '"shop/NoSuchService.h" is listed but no longer exists' "$work/out" || fail "the stale entry is not named"

if [ "$failures" -ne 0 ]; then
  echo "check-include-direction test: $failures failure(s)"
  exit 1
fi
echo "check-include-direction test: passed"
