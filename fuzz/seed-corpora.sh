#!/bin/sh
# Fills one seed folder per fuzz target from tests/data:
#   fuzz/seed-corpora.sh OUTDIR
# The file-preview target reads its first byte as the choice of extension
# (0 .kq2doc, 1 .kqdoc, 2 .kqoutline), so each document seed goes in once
# per extension.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
data="$here/tests/data"
out=$1
mkdir -p "$out/xml_parser" "$out/plaintext_import" "$out/file_preview" "$out/image_decoder" "$out/share_url" \
         "$out/keyed_unarchiver" "$out/typedstream_unarchiver"

cp "$data"/xml/* "$data"/samples/terminal-profiles/* "$out/xml_parser/"
cp "$data"/text/* "$data"/xml/* "$out/plaintext_import/"
cp "$data"/images/* "$out/image_decoder/"
cp "$data"/text/* "$out/share_url/"
printf 'https://example.org/a?b=c#d' >"$out/share_url/link"
printf 'https://b\303\274cher.example/Stra\303\237e' >"$out/share_url/non-ascii-link"
cp "$data"/samples/keyed/* "$data"/documents/*.kq2doc "$out/keyed_unarchiver/"
find "$data/samples/typedstream" -type f -exec cp {} "$out/typedstream_unarchiver/" \;
cp "$data"/documents/*.kqdoc "$out/typedstream_unarchiver/"

n=0
for f in "$data"/documents/* "$data"/samples/keyed/* $(find "$data/samples/typedstream" -type f); do
  n=$((n + 1))
  for ext in 0 1 2; do
    { printf "\\$ext"; cat "$f"; } >"$out/file_preview/$n-$ext"
  done
done
