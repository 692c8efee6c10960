#!/bin/sh
# The bot buys a skin through the pointer alone: it opens the skins panel, presses the random
# purchase and closes the panel, and the store holds the payment, the count and the skin.
set -eu
rollstack="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$rollstack" --prefs "$dir/prefs.sqlite" prefs set EarnedCoins 1000 > /dev/null
"$rollstack" bot --continue --buy-skin --seed 2 --prefs "$dir/prefs.sqlite" > "$dir/result.json" || true
grep -q '"result": "' "$dir/result.json"
get() { "$rollstack" --prefs "$dir/prefs.sqlite" prefs get "$1"; }
test "$(get RandomPurchaseCount)" = 1
skin="$(get CurrentSkinID)"
test "$skin" -gt 0
test "$(get "SkinAcquired_$skin")" = 1
# 1000 less the first price (300), plus what the level paid out.
coins="$(get EarnedCoins)"
test "$coins" -ge 700 && test "$coins" -lt 1000
