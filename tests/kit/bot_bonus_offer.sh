#!/bin/sh
# Past a won fifth level the bot goes on through the result screens to the bonus level offer and
# answers it through the pointer: accepted, the video pays and the bonus level is played to its end
# in the same run; declined, the next normal level loads. Either way the store holds the normal
# progress, the answered offer and the bonus index the answer leads to, and the wallet holds what
# was won. A seed whose run watches a video on the way (extra coins, the gift's boost) finds no
# video left for the offer, which then waits for a later win; the next seed is tried.
set -eu
rollstack="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
get() { "$rollstack" --prefs "$dir/prefs.sqlite" prefs get "$1"; }
number() { sed -n "s/.*\"$1\": \([0-9]*\).*/\1/p" "$dir/result.json"; }

# answer | what follows the offer
for case in "accept bonus" "decline level"; do
  set -- $case
  answer="$1"
  onward="$2"
  answered=""
  for seed in 1 2 3 4 5 6; do
    rm -f "$dir/prefs.sqlite"
    "$rollstack" --prefs "$dir/prefs.sqlite" prefs set CurrentLevelIndex 4 > /dev/null
    "$rollstack" bot --continue --seed "$seed" --prefs "$dir/prefs.sqlite" --ads normal --videos accept \
      --bonus-offer "$answer" > "$dir/result.json"
    if grep -q "\"bonusOffer\": \"$answer\"" "$dir/result.json"; then
      answered="$seed"
      break
    fi
  done
  test -n "$answered" || { echo "no seed reached the bonus offer ($answer)"; cat "$dir/result.json"; exit 1; }
  grep -q "\"onward\": \"$onward\"" "$dir/result.json"
  test "$(get CurrentLevelIndex)" = 5
  test "$(get OfferBonusLevel)" = 0
  test "$(get PlayBonusLevel)" = 0
  points="$(number points)"
  if [ "$answer" = accept ]; then
    grep -q '"bonusLevel": 1, "bonusResult": "' "$dir/result.json"
    # A won bonus level steps the bonus index past it; a lost one keeps it for the next offer.
    if grep -q '"bonusResult": "won"' "$dir/result.json"; then index=1; else index=0; fi
    test "$(get BonusLevelIndex)" = "$index"
    test "$(get EarnedCoins)" = "$((points + $(number bonusPoints)))"
  else
    if grep -q '"bonusResult"' "$dir/result.json"; then exit 1; fi
    test "$(get BonusLevelIndex)" = 1
    test "$(get EarnedCoins)" = "$points"
  fi
done
