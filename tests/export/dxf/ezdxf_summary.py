#!/usr/bin/env python3
"""Reads a DXF file with ezdxf, an independent reader, and prints what the
export tests check, one "key=value" per line. Exits 3 when ezdxf is missing."""
import math
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(3)

from ezdxf import recover

sys.stdout.reconfigure(encoding="utf-8")
doc, auditor = recover.readfile(sys.argv[1])
print("version=%s" % doc.dxfversion)
print("audit_errors=%d" % len(auditor.errors))
for layer in doc.layers:
    print("layer=%s" % layer.dxf.name)
msp = doc.modelspace()
counts = {}
contour_length = 0.0
for e in msp:
    key = "%s@%s" % (e.dxftype(), e.dxf.layer)
    counts[key] = counts.get(key, 0) + 1
    if e.dxftype() == "LINE" and e.dxf.layer == "KV_CONTOUR":
        contour_length += math.dist(e.dxf.start, e.dxf.end)
    if e.dxftype() == "TEXT":
        print("text=%s" % e.dxf.text)
for key in sorted(counts):
    print("count.%s=%d" % (key, counts[key]))
print("contour_length=%.9f" % contour_length)
