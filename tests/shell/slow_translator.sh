#!/bin/sh
# A stand-in translator for the import tests. Its input file holds two lines:
# how many seconds to work, and the SAT file to give back as the result.
while [ $# -gt 0 ]; do
  case "$1" in
    -log) log="$2"; shift ;;
    -i) in="$2"; shift ;;
    -o) out="$2"; shift ;;
  esac
  shift
done
{ read -r seconds; read -r sat; } < "$in"
echo "translating $in" > "$log"
echo partial > "$out"
sleep "$seconds"
cp "$sat" "$out"
