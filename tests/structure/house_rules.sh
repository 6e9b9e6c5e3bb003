#!/usr/bin/env bash
# house_rules.sh SOURCE_DIR: the rules that keep the tree easy to live in, checked on every source file.
# 1. No file includes a header of a higher layer; app/ takes from window/ only the project window's
#    interface and its host.
# 2. Everything of the project is declared inside namespace ostrel: outside it a file holds only
#    preprocessor lines, comments, forward declarations of Qt's and SQLite's types and of the
#    sanitizer's hooks, and after it the entry points (main, the fuzz targets, the benchmarks).
set -euo pipefail
cd "$1"
layers=(common platform data model section drawables render dialogs window app)
rank() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}
fail=0

for layer in "${layers[@]}"; do
  own=$(rank "$layer")
  while IFS= read -r hit; do
    file=${hit%%:*}
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$hit")
    r=$(rank "$target")
    if [ "$r" -gt "$own" ]; then
      echo "$file includes a higher layer: ${hit#*:}"
      fail=1
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' '^#include "[^/"]*/' "$layer" | sed -E 's/^([^:]*):[0-9]+:/\1:/')
done
while IFS= read -r hit; do
  case "$hit" in
  *'"window/project_window.h"' | *'"window/child_form_host.h"') ;;
  *) echo "app/ takes more than the project window's interface from window/: $hit"; fail=1 ;;
  esac
done < <(grep -rn --include='*.h' --include='*.cpp' '^#include "window/' app || true)

# The tracked sources; outside a checkout, those of the source folders (build folders hold generated ones).
sources() {
  git ls-files '*.h' '*.cpp' 2>/dev/null ||
    find "${layers[@]}" tests bench \( -name '*.h' -o -name '*.cpp' \) -not -path '*_autogen/*'
}
for file in $(sources); do
  case "$file" in cmake/* | packaging/*) continue ;; esac
  awk -v file="$file" '
    function code(l) {
      return l !~ /^[ \t]*$/ && l !~ /^[ \t]*(#|\/\/|\/\*|\*)/ && l !~ /^(class|struct) (Q[A-Za-z0-9_]*|sqlite3[a-z_0-9]*);$/ && l !~ /^extern "C" void __tsan_/
    }
    /^namespace ostrel \{$/ { depth++; next }
    /^\} \/\/ namespace ostrel$/ { depth--; next }
    depth == 0 && /^(int main\(|extern "C" int LLVMFuzzer|BENCHMARK_MAIN|using namespace ostrel;)/ { entry = 1 }
    depth == 0 && !entry && code($0) { print file ":" NR ": outside namespace ostrel: " $0; bad = 1; exit }
    END { exit bad }
  ' "$file" || fail=1
done
exit "$fail"
