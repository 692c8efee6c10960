#!/bin/sh
# The bot's recording replays to the same run: the journal of `rollstack --input` on the recording
# matches the bot's own journal line for line up to the end of the bot's run.
set -eu
rollstack="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$rollstack" bot --level 2 --seed 3 --record "$dir/input.jsonl" --journal "$dir/bot.jsonl" > "$dir/result.json" || true
grep -q '"result": "' "$dir/result.json"
"$rollstack" --headless --log-level error --level 2 --seed 3 --input "$dir/input.jsonl" --journal "$dir/replay.jsonl" \
  --seconds 90
lines="$(wc -l < "$dir/bot.jsonl")"
test "$lines" -gt 10
head -n "$lines" "$dir/replay.jsonl" | cmp - "$dir/bot.jsonl"
