#!/usr/bin/env bash
# The layer check on small made-up source trees: the tree of four folders, each on the one
# before (storage, common, history, workbench), passes; each way a line of it could reach the
# wrong folder fails it, and the failure names that line.
#
#   check_layers_test.sh <check-layers script>
set -euo pipefail
check="$1"
root=$(mktemp -d "${TMPDIR:-/tmp}/check-layers-test.XXXXXX")
trap 'rm -rf "$root"' EXIT

# A fresh tree; `file` then gets the include line `line` as its line 2 when given.
tree() {
  local dir="$root/$1" file="${2:-}" line="${3:-}"
  mkdir -p "$dir"/{storage,common,history,workbench}
  echo '#pragma once' >"$dir/storage/files.h"
  echo '#include "storage/files.h"' >"$dir/common/state.h"
  echo '#include <common/state.h>' >"$dir/history/draws.h"
  echo '#include "history/draws.h"' >"$dir/workbench/grid.cpp"
  if [ -n "$file" ]; then
    mkdir -p "$(dirname "$dir/$file")"
    [ -f "$dir/$file" ] || echo "// $file" >"$dir/$file"
    echo "$line" >>"$dir/$file"  # its line 2
  fi
  echo "$dir"
}

failed=0
# expect passes|fails <case> [file line]: a failure must name file:line.
expect() {
  local want="$1" name="$2" file="${3:-}" line="${4:-}" dir said got
  dir=$(tree "$name" "$file" "$line")
  if said=$(bash "$check" "$dir" 2>&1); then got=passes; else got=fails; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: the check $got where it $want:"$'\n'"$said"
    failed=1
  elif [ "$got" = fails ] && ! grep -qF "$file:2" <<<"$said"; then
    echo "FAIL $name: the failure does not name $file:2:"$'\n'"$said"
    failed=1
  fi
}

expect passes "sound tree"
expect passes "system headers with folders" storage/files.cpp '#include <sys/stat.h>'
expect fails "storage including another folder, <>" storage/files.cpp '#include <common/state.h>'
expect fails "storage including another folder, .cc" storage/files.cc '#include "common/state.h"'
expect fails "folders including each other, .hpp" common/state.hpp '#include "history/draws.h"'
expect fails "folders including each other, <> in .cxx" common/cells.cxx '#include <workbench/grid.h>'
expect fails "climbing with ../" history/draws.cpp '#include "../workbench/grid.h"'
expect fails "climbing with ../, <>" history/draws.cpp '#include <../workbench/grid.h>'
expect fails "climbing within the folder" workbench/filters/bounds.h '#include "../grid.h"'
exit "$failed"
