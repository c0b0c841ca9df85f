#!/usr/bin/env python3
"""Growth exponents from Google Benchmark JSON output.

Usage: exponents.py RESULT.json
For each benchmark run at several sizes, prints the time per size and the
exponent k of time ~ size^k between consecutive sizes and overall. The size
is the run's "size" counter when it has one, else its first argument.
Runs that report a "ratio" counter (re-facet / first facet) get it
printed per size as well.
"""
import json
import math
import re
import sys
from collections import defaultdict


def main(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    series = defaultdict(list)
    ratios = defaultdict(list)
    for r in runs:
        if r.get("run_type") == "aggregate":
            continue
        parts = r["name"].split("/")
        args = [p for p in parts[1:] if re.fullmatch(r"\d+", p)]
        size = r.get("size") or (float(args[0]) if args else None)
        if size is None:
            continue
        ms = r["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[r["time_unit"]]
        series[parts[0]].append((float(size), ms))
        if "ratio" in r:
            ratios[parts[0]].append((float(size), r["ratio"]))
    for name, points in series.items():
        points.sort()
        line = "  ".join(f"{int(s)}: {t:.1f} ms" for s, t in points)
        steps = [math.log(t2 / t1) / math.log(s2 / s1) for (s1, t1), (s2, t2) in zip(points, points[1:])
                 if t1 > 0 and t2 > 0 and s2 > s1]
        total = ""
        if len(points) > 1 and points[0][1] > 0 and points[-1][0] > points[0][0]:
            (s1, t1), (s2, t2) = points[0], points[-1]
            total = f"overall k = {math.log(t2 / t1) / math.log(s2 / s1):.2f}"
        print(f"{name:34s} {line}  steps k = {', '.join(f'{k:.2f}' for k in steps)}  {total}")
        if ratios[name]:
            print(f"{'':34s} ratio " + "  ".join(f"{int(s)}: {r:.3f}" for s, r in sorted(ratios[name])))


if __name__ == "__main__":
    main(sys.argv[1])
