#!/usr/bin/env bash
# man_page.sh OSTREL PAGE: the manual page made from the help reads without a warning from man and
# shows every subcommand, each of its options and every exit status that the program's help gives.
# Skipped (exit 77) where man is not installed.
set -euo pipefail
ostrel="$1"; page="$2"
command -v man >/dev/null || exit 77
export LC_ALL=C.UTF-8 MANWIDTH=250
shown="$(man --warnings -l "$page" 2>"$page.warnings")"
fail=0
if [ -s "$page.warnings" ]; then echo "man warns:"; cat "$page.warnings"; fail=1; fi
rm -f "$page.warnings"
expect() { # expect WHAT TEXT: TEXT appears in the page as shown
  if ! grep -qF -- "$2" <<<"$shown"; then echo "the page lacks $1: $2"; fail=1; fi
}
help="$("$ostrel" --help)"
subcommands="$(sed -n '/^Subcommands:/,/^[^ ]/s/^  \([a-z][a-z-]*\) .*/\1/p' <<<"$help")"
[ -n "$subcommands" ] || { echo "no subcommands in ostrel --help"; exit 1; }
for s in $subcommands; do
  grep -qx "   $s" <<<"$shown" || { echo "no section for the subcommand $s"; fail=1; }
  while read -r option; do
    expect "an option of $s" "$option"
  done < <("$ostrel" help "$s" | sed -n '/^Options:/,/^[^ ]/s/^  \(-[^ ].*[^ ]\)  .*/\1/p' | sed 's/  .*//')
done
while read -r status text; do
  expect "an exit status" "$text"
done < <(sed -n '/^Exit status/,$s/^  \([0-9]\)  /\1 /p' <<<"$help")
[ $fail -eq 0 ]
