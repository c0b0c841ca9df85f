#!/usr/bin/env python3
"""Reads a views DXF file with ezdxf, an independent reader, and prints what
the tests check, one "key=value" per line. Exits 3 when ezdxf is missing."""
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(3)

from ezdxf import recover

doc, auditor = recover.readfile(sys.argv[1])
print("version=%s" % doc.dxfversion)
print("audit_errors=%d" % len(auditor.errors))
layers = set()
counts = {}
for e in doc.modelspace():
    layers.add(e.dxf.layer)
    linetype = e.dxf.get("linetype", "BYLAYER")
    for key in ("%s" % e.dxftype(), "linetype.%s" % linetype, "%s.%s" % (e.dxftype(), linetype)):
        counts[key] = counts.get(key, 0) + 1
    if e.dxftype() == "CIRCLE":
        print("circle=%.3f" % e.dxf.radius)
print("layers=%s" % ",".join(sorted(layers)))
for key in sorted(counts):
    print("count.%s=%d" % (key, counts[key]))
