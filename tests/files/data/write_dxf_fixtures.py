# Writes the DXF files the import tests read, with ezdxf, into the directory given.
# Every drawing holds the same things: layer "Walls" (colour 3) with two 3DFACEs, hidden
# layer "Roof" (colour 5) with one triangular 3DFACE, a polyface of one triangle and one quad
# and a 3 x 5 polygon mesh on layer "Walls", and a block with one 3DFACE that is inserted once.
import io
import sys

import ezdxf
from ezdxf.addons import r12writer

out = sys.argv[1]
QUAD = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]
TRI = [(0, 0, 1), (2, 0, 1), (0, 2, 1)]
POSITIONS = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1)]


def mesh_point(m, n):
    return (n, m, 0.1 * m * n)


def drawing(version):
    doc = ezdxf.new(version)
    doc.layers.add("Walls", color=3)
    roof = doc.layers.add("Roof", color=5)
    roof.off()
    msp = doc.modelspace()
    msp.add_3dface(QUAD, dxfattribs={"layer": "Walls"})
    msp.add_3dface([(p[0] + 2, p[1], p[2]) for p in QUAD], dxfattribs={"layer": "Walls"})
    msp.add_3dface(TRI, dxfattribs={"layer": "Roof"})
    pf = msp.add_polyface(dxfattribs={"layer": "Walls"})
    pf.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    pf.append_face([(0, 0, 0), (1, 0, 0), (0, 0, 1)])
    pm = msp.add_polymesh(size=(3, 5), dxfattribs={"layer": "Walls"})
    for m in range(3):
        for n in range(5):
            pm.set_mesh_vertex((m, n), mesh_point(m, n))
    block = doc.blocks.new("PART")
    block.add_3dface(QUAD, dxfattribs={"layer": "Walls"})
    msp.add_blockref("PART", (5, 5, 0))
    return doc


drawing("R12").saveas(f"{out}/r12.dxf")
drawing("R2000").saveas(f"{out}/r2000.dxf")

# R12 without HEADER and TABLES: the same file with those two sections taken out.
text = open(f"{out}/r12.dxf").read().split("\n")
kept, i = [], 0
while i < len(text):
    if (text[i].strip() == "0" and i + 3 < len(text) and text[i + 1] == "SECTION"
            and text[i + 3] in ("HEADER", "TABLES")):
        while not (text[i].strip() == "0" and text[i + 1] == "ENDSEC"):
            i += 2
        i += 2
        continue
    kept.append(text[i])
    i += 1
open(f"{out}/r12_bare.dxf", "w").write("\n".join(kept))

# The fast writer: ENTITIES only, unpadded group codes, vertex flags before the coordinates.
with r12writer(f"{out}/r12writer.dxf") as w:
    w.add_3dface(QUAD, layer="Walls")
    w.add_3dface(TRI, layer="Roof")
    w.add_polyface(POSITIONS, [(0, 1, 2, 3), (0, 1, 4)], layer="Walls")
    w.add_polyline([(0, 0, 0), (1, 0, 0), (1, 1, 0)], layer="Walls")
