#!/bin/sh
# Fails when a source file includes a header of a layer above its own, so the layering cannot erode unnoticed.
set -eu
cd "$(dirname "$0")/.."
# Lowest first; a layer may include its own headers and those of the layers before it.
LAYERS="core store notify engine remote lifecycle bus cli ui app"
rank() {
  i=0
  for l in $LAYERS; do
    [ "$l" = "$1" ] && { echo $i; return; }
    i=$((i + 1))
  done
  echo -1
}
status=0
for layer in $LAYERS; do
  own=$(rank "$layer")
  [ -d "src/$layer" ] || continue
  for f in $(find "src/$layer" -name '*.h' -o -name '*.cpp'); do
    for inc in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z]*\)\/.*/\1/p' "$f" | sort -u); do
      theirs=$(rank "$inc")
      [ "$theirs" -lt 0 ] && continue
      if [ "$theirs" -gt "$own" ]; then
        echo "$f: includes a header of $inc/, a layer above $layer/:" >&2
        grep -n "#include \"$inc/" "$f" >&2
        status=1
      fi
    done
  done
done
# Nothing below the windows may pull in QtWidgets.
for layer in core store notify engine remote lifecycle bus cli; do
  if grep -rln '#include <Qt\?Widgets\|#include <Q\(Widget\|Dialog\|MessageBox\|Application\|MainWindow\)>' "src/$layer" 2>/dev/null; then
    echo "the files above, below src/ui, include QtWidgets headers" >&2
    status=1
  fi
done
exit $status
