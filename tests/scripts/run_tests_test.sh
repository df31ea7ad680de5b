#!/usr/bin/env bash
# run-tests on small made-up CTest folders: a test that reported itself not run for want of
# privileges passes an ordinary run, named with its reason, and fails it under CI; a test that
# did not run for any other reason, or a failing one beside it, fails it anywhere.
#
#   run_tests_test.sh <run-tests script>
set -euo pipefail
run_tests="$1"
root=$(mktemp -d "${TMPDIR:-/tmp}/run-tests-test.XXXXXX")
trap 'rm -rf "$root"' EXIT

# A CTest folder of the tests given as "<name> <shell command>", each taking the line gtest's
# main prints for a skip as CTest's skip, as the discovered tests do.
folder() {
  local dir="$root/$1" test
  shift
  mkdir -p "$dir"
  for test in "$@"; do
    printf 'add_test(%s "sh" "-c" "%s")\n' "${test%% *}" "${test#* }"
    printf 'set_tests_properties(%s PROPERTIES SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]")\n' \
      "${test%% *}"
  done >"$dir/CTestTestfile.cmake"
  echo "$dir"
}

passes="passes true"
needs_root="needs_root echo '[  SKIPPED ] A.b: not run here: a loop device needs real root'; exit 1"
unexplained="unexplained echo '[  SKIPPED ] A.c'"
fails="fails exit 1"

failed=0
# judge passes|fails <case> <CI value> <folder> [text the output must hold]
judge() {
  local want="$1" name="$2" ci="$3" dir="$4" text="${5:-}" said got
  if said=$(CI="$ci" bash "$run_tests" "$dir" 2>&1); then got=passes; else got=fails; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: run-tests $got where it $want:"$'\n'"$said"
    failed=1
  elif [ -n "$text" ] && ! grep -qF "$text" <<<"$said"; then
    echo "FAIL $name: the output does not say \"$text\":"$'\n'"$said"
    failed=1
  fi
}

privileged=$(folder privileged "$passes" "$needs_root")
judge passes "privileged, ordinary run" "" "$privileged" "needs_root: a loop device needs real root"
judge passes "privileged, CI=false" false "$privileged" "as root they run"
judge fails "privileged, under CI" true "$privileged" "needs_root: a loop device needs real root"
judge fails "skipped without a reason" "" "$(folder unexplained "$passes" "$unexplained")" \
  unexplained
judge fails "privileged beside a failure" "" "$(folder failing "$needs_root" "$fails")"
judge passes "all run" true "$(folder all "$passes")"
exit "$failed"
