#!/usr/bin/env bash
# Runs one scenario file headless and checks its exit status and, where the file asks, its output.
#   # expect-exit: N        the exit status (default 0)
#   # expect-output: TEXT   a line of the output must contain TEXT (may repeat)
set -uo pipefail
bin=$1
file=$2
shift 2
want=$(sed -n 's/^# expect-exit: *\([0-9]*\).*/\1/p' "$file" | head -n 1)
want=${want:-0}
output=$("$bin" --headless --scenario "$file" "$@" 2>&1)
status=$?
echo "$output"
if [[ $status -ne $want ]]; then
  echo "run_scenario: exit status $status, expected $want"
  exit 1
fi
while IFS= read -r text; do
  if ! grep -qF -- "$text" <<<"$output"; then
    echo "run_scenario: no output line contains: $text"
    exit 1
  fi
done < <(sed -n 's/^# expect-output: //p' "$file")
exit 0
