#!/usr/bin/env bash
# desktop_files.sh SOURCE_DIR OSTREL WORK_DIR: validates the desktop entry and the AppStream metadata,
# and checks which files the file type claims. Each check runs where its tool is installed; with none
# of them the test is skipped (exit 77).
set -euo pipefail
src="$1/packaging"; ostrel="$2"; work="$3"
ran=0

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$src/example.velmora.Ostrel.desktop"
  ran=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$src/example.velmora.Ostrel.metainfo.xml"
  ran=1
fi

# Our type must take an SQLite file named *.mdb (also an older one without our application id) and a
# file of ours by its application id under a name that claims no other type; neither another
# program's .mdb file (a JET database) nor another SQLite file, nor a file whose name gives it another
# type. (A .mdb file that is neither goes to whichever of the two types the desktop lists first: its
# content cannot decide.)
if command -v update-mime-database >/dev/null && command -v gio >/dev/null &&
   [ -f /usr/share/mime/packages/freedesktop.org.xml ]; then
  rm -rf "$work"
  mkdir -p "$work/share/mime/packages" "$work/files"
  cp /usr/share/mime/packages/freedesktop.org.xml "$work/share/mime/packages/"
  cp "$src/ostrel-mime.xml" "$work/share/mime/packages/example.velmora.Ostrel.xml"
  update-mime-database "$work/share/mime" 2>/dev/null
  "$ostrel" init-db "$work/files/ours.mdb" >/dev/null
  cp "$work/files/ours.mdb" "$work/files/other.sqlite3"
  cp "$work/files/ours.mdb" "$work/files/no_extension"
  # The application id is the big-endian 32-bit number at offset 68 of the header.
  unmark() { cp "$work/files/ours.mdb" "$work/files/$1"; printf '\000\000\000\000' |
             dd of="$work/files/$1" bs=1 seek=68 conv=notrunc status=none; }
  unmark older.mdb
  unmark plain_sqlite
  { printf '\000\001\000\000Standard Jet DB\000'; head -c 2000 /dev/zero; } > "$work/files/jet.mdb"
  fail=0
  while read -r file expected; do
    got="$(XDG_DATA_DIRS="$work/share" XDG_DATA_HOME="$work/none" \
           gio info -a standard::content-type "$work/files/$file" | sed -n 's/.*content-type: //p')"
    if [ "$got" != "$expected" ]; then
      echo "$file: $got, expected $expected"; fail=1
    fi
  done <<'CASES'
ours.mdb application/x-ostrel-database
other.sqlite3 application/vnd.sqlite3
no_extension application/x-ostrel-database
older.mdb application/x-ostrel-database
plain_sqlite application/vnd.sqlite3
jet.mdb application/vnd.ms-access
CASES
  rm -rf "$work"
  [ $fail -eq 0 ]
  ran=1
fi

[ $ran -eq 1 ] || exit 77
