# Reads a DXF file with ezdxf and prints its version, the audit's error and
# fix counts and every entity of the model space with its layer and, for
# LINE entities, both ends.
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print(doc.dxfversion, len(auditor.errors), len(auditor.fixes))
for entity in doc.modelspace():
    line = [entity.dxftype(), entity.dxf.layer]
    if entity.dxftype() == "LINE":
        line += ["%.4f" % v for v in (*entity.dxf.start, *entity.dxf.end)]
    print(" ".join(line))
