#!/bin/sh
# A stand-in translator for the import and export tests. It works until the
# test releases it by making a release file, so a test decides from events
# when the run ends, never from a clock.
# Import (a STEP input): the input file holds two lines, the release file
# ("-" for none) and the SAT file to give back as the result.
# Export (a SAT input): KVX_EXPORT_RELEASE names the release file (none when
# unset), and KVX_EXPORT_FAILS=1 makes it fail after that with an ERROR line
# in its log.
while [ $# -gt 0 ]; do
  case "$1" in
    -log) log="$2"; shift ;;
    -i) in="$2"; shift ;;
    -o) out="$2"; shift ;;
  esac
  shift
done

# Waits for the release file. A run the test stops is killed while it waits;
# one nobody releases gives up at last and leaves "<release>.gave-up", which
# the tests of Cancel look for.
work_until_released() {
  if [ -z "$1" ] || [ "$1" = "-" ]; then return 0; fi
  tries=0
  while [ ! -e "$1" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 2400 ]; then
      echo "never released" > "$1.gave-up"
      exit 5
    fi
    sleep 0.05
  done
}

case "$in" in
  *.sat)
    echo "exporting $in" > "$log"
    echo partial > "$out"
    work_until_released "${KVX_EXPORT_RELEASE:-}"
    if [ "${KVX_EXPORT_FAILS:-0}" = 1 ]; then
      echo "ERROR: the bodies could not be written" >> "$log"
      exit 3
    fi
    echo "ISO-10303-21;" > "$out"
    exit 0 ;;
esac
{ read -r release; read -r sat; } < "$in"
echo "translating $in" > "$log"
echo partial > "$out"
work_until_released "$release"
cp "$sat" "$out"
