#!/usr/bin/env bash
# The layer check on small made-up source trees: the tree of four folders, each on the one
# before (storage, common, history, workbench), passes; each way a line of it could reach the
# wrong folder fails it, and the failure names that line; lines the compiler does not take as
# includes, or takes as includes of the file's own folder, pass. The modules of a folder on
# each other one way pass; a loop of them fails, named, in any folder (subfolders too), and
# so does one through a folder and its subfolders.
#
#   check_layers_test.sh <check-layers script>
set -euo pipefail
check="$1"
root=$(mktemp -d "${TMPDIR:-/tmp}/check-layers-test.XXXXXX")
trap 'rm -rf "$root"' EXIT

# A fresh tree; then each `file` given gets its `text` as its line 2 on (as line 1 when at=1).
tree() {
  local dir="$root/$1" file text
  shift
  mkdir -p "$dir"/{storage,common,history,workbench}
  echo '#pragma once' >"$dir/storage/files.h"
  echo '#include "storage/files.h"' >"$dir/common/state.h"
  echo '#include <common/state.h>' >"$dir/history/draws.h"
  echo '#include "history/draws.h"' >"$dir/workbench/grid.cpp"
  while [ $# -gt 0 ]; do
    file="$1" text="$2"
    shift 2
    mkdir -p "$(dirname "$dir/$file")"
    [ -f "$dir/$file" ] || [ "${at:-2}" = 1 ] || echo "// $file" >"$dir/$file"
    printf '%s\n' "$text" >>"$dir/$file"
  done
  echo "$dir"
}

failed=0
# judge passes|fails <case> <tree> <place>: a failure must name the place.
judge() {
  local want="$1" name="$2" dir="$3" where="$4" said got
  if said=$(bash "$check" "$dir" 2>&1); then got=passes; else got=fails; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: the check $got where it $want:"$'\n'"$said"
    failed=1
  elif [ "$got" = fails ] && ! grep -qF "$where" <<<"$said"; then
    echo "FAIL $name: the failure does not name $where:"$'\n'"$said"
    failed=1
  fi
}
# expect passes|fails <case> [file text]...: a failure must name the first file's line 2, or
# the line `at` says.
expect() {
  judge "$1" "$2" "$(tree "$2" "${@:3}")" "${3:-}:${at:-2}"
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
expect fails "climbing by an absolute path" storage/files.cpp \
  "#include \"$root/climbing by an absolute path/common/state.h\""

# Paths the compiler resolves: "./" and "//" change nothing; a quoted path is looked for
# beside the including file first, a <> one only in src/.
expect fails "a path through ./" storage/files.cpp '#include ".//common/./state.h"'
expect passes "a quoted path beside the file" storage/files.cpp '#include "common/rows.h"' \
  storage/common/rows.h '#pragma once'
expect fails "a <> path is not looked for beside the file" storage/files.cpp \
  '#include <common/state.h>' storage/common/state.h '#pragma once'
expect fails "a file at the top of src/" storage/files.cpp '#include "config.h"' config.h '#pragma once'

# Every file is read, whatever its name.
expect fails "a file of another extension" storage/tables.inc '#include "common/state.h"'
expect fails "a file without extension" storage/TABLES '#include <common/state.h>'
expect fails "a hidden file" storage/.files.h '#include <common/state.h>'

# Every spelling of an include the preprocessor takes.
expect fails "spaces and tabs" storage/files.cpp $' \t# \t include\t"common/state.h"'
expect fails "a comment after include" storage/files.cpp '#include /* x */ "common/state.h"'
expect fails "a comment before include" storage/files.cpp '# /**/ include <common/state.h>'
expect fails "a comment before #" storage/files.cpp '/* x */ #include <common/state.h>'
expect fails "a comment over a line end" storage/files.cpp $'#include /* x\n */ "common/state.h"'
expect fails "a line joined by a backslash" storage/files.cpp $'#inc\\\nlude \\ \n"common/state.h"'
expect fails "the digraph %:" storage/files.cpp '%:include "common/state.h"'
expect fails "include_next" storage/files.cpp '#include_next <common/state.h>'
expect fails "import" storage/files.cpp '#import "common/state.h"'
expect fails "a macro" storage/files.cpp '#include STATE_H'
at=1 expect fails "a byte order mark" storage/files.cpp $'\xef\xbb\xbf#include "common/state.h"'
at=3 expect fails "lines ended by a carriage return alone" storage/files.cpp \
  $'#pragma once\r#include "common/state.h"\r'
at=4 expect fails "comment marks inside a comment or a string" storage/files.cpp \
  $'// no /* here\nconst char* all = "/*", *raw = R"x(/* )" )x";\n#include "common/state.h"'
expect passes "include lines inside comments and strings" storage/files.cpp \
  $'int n = 1\'000; /*\n#include "common/state.h"\n*/ // \\\n#include "common/state.h"\nauto s = R"(\n#include "common/state.h"\n)";'

# The modules of history/ (the files of one name) stand on each other one way too; a failure
# names the loop.
expect passes "history's modules one way" history/draws.cpp '#include "history/draws.h"' \
  history/rows.cpp $'#include "history/rows.h"\n#include "history/draws.h"' history/rows.h '#pragma once'
dir=$(tree "history's modules including each other" \
  history/draws.cpp '#include "history/rows.h"' history/rows.h '#include "history/draws.h"')
judge fails "history's modules including each other" "$dir" \
  'history/draws -> history/rows -> history/draws: history/draws.cpp:2'
expect fails "history's modules including each other through a third" \
  history/draws.h '#include "rows.h"' history/rows.cpp '#include <history/cells.h>' \
  history/rows.h '#pragma once' history/cells.h '#include "history/draws.h"'

# So do the modules of every other folder, a subfolder's on their own, whatever its name.
expect passes "a subfolder's modules one way" workbench/conditions/pages.cpp '#include "rows.h"' \
  workbench/conditions/rows.h '#include "workbench/grid.h"' workbench/grid.h '#pragma once'
expect fails "storage's modules including each other" storage/files.cpp '#include "storage/paths.h"' \
  storage/paths.h '#include "files.h"'
dir=$(tree "a subfolder's modules including each other" \
  workbench/conditions/pages.cpp '#include "workbench/conditions/rows.h"' \
  workbench/conditions/rows.h '#include "pages.h"' workbench/conditions/pages.h '#pragma once')
judge fails "a subfolder's modules including each other" "$dir" \
  'workbench/conditions/pages -> workbench/conditions/rows -> workbench/conditions/pages: workbench/conditions/pages.cpp:2'

# A loop may run through a folder and its subfolder, which count as one folder for the folders'
# check: the modules of both are checked together, and each way one way passes.
expect passes "a folder and its subfolder one way" history/text.cpp '#include "history/keeping/copies.h"' \
  history/keeping/copies.h '#include "history/draws.h"'
dir=$(tree "a loop through a folder and its subfolder" \
  history/keeping/copies.cpp '#include "history/text.h"' \
  history/text.cpp '#include "keeping/copies.h"' history/text.h '#pragma once' \
  history/keeping/copies.h '#pragma once')
judge fails "a loop through a folder and its subfolder" "$dir" \
  'history/keeping/copies -> history/text -> history/keeping/copies: history/keeping/copies.cpp:2'
expect fails "a loop through two subfolders" workbench/filters/bounds.h '#include "workbench/conditions/pages.h"' \
  workbench/conditions/pages.h '#include "workbench/filters/bounds.h"'

# A link may lead an include anywhere under a name of its own folder.
dir=$(tree "a link")
ln -s ../common/state.h "$dir/storage/state.h"
judge fails "a link" "$dir" storage/state.h
exit "$failed"
