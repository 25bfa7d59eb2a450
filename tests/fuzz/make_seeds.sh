#!/usr/bin/env bash
# Writes the seed corpora of the fuzz harnesses from the local portal's real answers:
#   tests/fuzz/make_seeds.sh [path to the local-portal program]
# Each JSON answer goes to the record harnesses, the update feed to update_feed. The small
# hand-made seeds of the other harnesses (links, names, ranges, forms) are committed as they are.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
portal="${1:-$root/build/default/tools/local-portal/local-portal}"
[ -x "$portal" ] || { echo "no local portal at $portal (build the default preset first)" >&2; exit 1; }

out="$(mktemp)"
"$portal" --port 0 >"$out" 2>/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -f "$out"' EXIT
for _ in $(seq 1 100); do
  grep -q "listening on" "$out" && break
  sleep 0.1
done
url="$(grep -o 'http://127.0.0.1:[0-9]*' "$out" | head -1)"
[ -n "$url" ] || { echo "the local portal did not start" >&2; exit 1; }
token="$(curl -s -X POST "$url/__test/token" | sed -E 's/.*"token" *: *"([^"]*)".*/\1/')"

answer() { # harness name method path [json body]
  local dir="$here/corpus/$1" file="$here/corpus/$1/$2.json"
  mkdir -p "$dir"
  if [ "$3" = POST ]; then
    curl -s -X POST -H "Authorization: Bearer $token" -H "Hardware-Id: seed-device" \
      -H "Content-Type: application/json" -d "$5" "$url$4" >"$file"
  else
    curl -s -H "Authorization: Bearer $token" -H "Hardware-Id: seed-device" "$url$4" >"$file"
  fi
}

answer records_core profile GET /api/profile
answer records_core categories GET /api/categories
answer records_core lectures POST /api/categoryWise/Videos '{"category_id":31,"batch_id":12}'
answer records_core quiz_list GET /api/quiz
answer records_core quiz_detail GET "/api/quiz/details?quiz_id=101"
answer records_study assignments GET /api/assignment
answer records_study chat GET /api/contact/showMessage
answer records_study course_notes GET /api/document/files
answer records_study user_files GET /api/users/files
answer records_study certificates GET /api/users/certificates
# The API client's reading: status 200, JSON, then a real body.
mkdir -p "$here/corpus/api_reply"
{ printf '\x00\x64\x00'; cat "$here/corpus/records_core/profile.json"; } >"$here/corpus/api_reply/profile.bin"
{ printf '\x00\x64\x00'; cat "$here/corpus/records_core/quiz_list.json"; } >"$here/corpus/api_reply/quiz_list.bin"
mkdir -p "$here/corpus/update_feed"
curl -s "$url/appUpdateFile/window/appcast.xml" >"$here/corpus/update_feed/appcast.xml"
echo "seeds written under $here/corpus"
