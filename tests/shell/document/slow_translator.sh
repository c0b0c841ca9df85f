#!/bin/sh
# A stand-in translator for the import and export tests.
# Import (a STEP input): the input file holds two lines, how many seconds to
# work and the SAT file to give back as the result.
# Export (a SAT input): KVX_EXPORT_SECONDS says how long to work, and
# KVX_EXPORT_FAILS=1 makes it fail after that with an ERROR line in its log.
while [ $# -gt 0 ]; do
  case "$1" in
    -log) log="$2"; shift ;;
    -i) in="$2"; shift ;;
    -o) out="$2"; shift ;;
  esac
  shift
done
case "$in" in
  *.sat)
    echo "exporting $in" > "$log"
    echo partial > "$out"
    sleep "${KVX_EXPORT_SECONDS:-0}"
    if [ "${KVX_EXPORT_FAILS:-0}" = 1 ]; then
      echo "ERROR: the bodies could not be written" >> "$log"
      exit 3
    fi
    echo "ISO-10303-21;" > "$out"
    exit 0 ;;
esac
{ read -r seconds; read -r sat; } < "$in"
echo "translating $in" > "$log"
echo partial > "$out"
sleep "$seconds"
cp "$sat" "$out"
