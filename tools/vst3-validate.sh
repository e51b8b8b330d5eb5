#!/usr/bin/env bash
# Runs Steinberg's VST3 validator in extensive mode on one bundle.
#   vst3-validate.sh VALIDATOR BUNDLE.vst3 [EXPECTED_ERROR ...]
# Passes when every failed check is one of the expected errors (each an exact "ERROR: ..." line),
# each expected error occurs exactly once, and the summary line is there.
set -uo pipefail
validator="${1:?usage: vst3-validate.sh VALIDATOR BUNDLE [EXPECTED_ERROR ...]}"
bundle="${2:?usage: vst3-validate.sh VALIDATOR BUNDLE [EXPECTED_ERROR ...]}"
shift 2
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

"$validator" -e "$bundle" >"$log" 2>&1
code=$?

summary="$(grep -E '^Result: [0-9]+ tests passed, [0-9]+ tests failed' "$log" | tail -1)"
if [ -z "$summary" ]; then
    cat "$log"
    echo "validator ended (exit $code) without its summary line"
    exit 1
fi
failed="$(sed -E 's/.* ([0-9]+) tests failed/\1/' <<<"$summary")"
mapfile -t errors < <(grep -E '^ERROR: ' "$log")

status=0
for expected in "$@"; do
    n=0
    for e in "${errors[@]}"; do [ "$e" = "ERROR: $expected" ] && n=$((n + 1)); done
    if [ "$n" -ne 1 ]; then
        echo "expected exactly one \"ERROR: $expected\", found $n"
        status=1
    fi
done
for e in "${errors[@]}"; do
    known=0
    for expected in "$@"; do [ "$e" = "ERROR: $expected" ] && known=1; done
    if [ "$known" -eq 0 ]; then
        echo "unexpected: $e"
        status=1
    fi
done
if [ "$failed" -ne "$#" ]; then
    echo "$failed checks failed, $# expected"
    status=1
fi
[ "$status" -ne 0 ] && grep -B8 -F '[XXXXXXX Failed]' "$log"
echo "$(basename "$bundle"): $summary"
exit "$status"
