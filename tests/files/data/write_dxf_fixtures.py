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

# What other writers do: a 3DFACE triangle without its fourth corner (groups 13, 23 and 33
# taken out after writing), a spline-fit polyline with its frame (vertex flag 16) and fitted
# points (8), a plain polyline whose vertices carry the frame flag, and a 300 x 2 mesh.
doc = ezdxf.new("R12")
doc.layers.add("Tri", color=2)
doc.layers.add("Terrain", color=4)
msp = doc.modelspace()
msp.add_3dface(TRI, dxfattribs={"layer": "Tri"})
spline = msp.add_polyline3d([], dxfattribs={"layer": "Tri", "flags": 4 | 8})
for p, flags in [((0, 0, 0), 16), ((0.5, 0.2, 0), 8), ((1, 0, 0), 16), ((1.5, 0.2, 0), 8),
                 ((2, 1, 0), 16)]:
    spline.append_vertex(p, dxfattribs={"flags": flags | 32})
framed = msp.add_polyline3d([], dxfattribs={"layer": "Tri", "flags": 8})
for p in [(0, 0, 5), (1, 0, 5), (1, 1, 5)]:
    framed.append_vertex(p, dxfattribs={"flags": 16 | 32})
mesh = msp.add_polymesh(size=(300, 2), dxfattribs={"layer": "Terrain"})
for m in range(300):
    for n in range(2):
        mesh.set_mesh_vertex((m, n), (n, m, 0.01 * m))
doc.saveas(f"{out}/peers.dxf")
lines = open(f"{out}/peers.dxf").read().split("\n")
kept, i, in_face = [], 0, False
while i + 1 < len(lines):
    code, value = lines[i], lines[i + 1]
    if code.strip() == "0":
        in_face = value == "3DFACE"
    if not (in_face and code.strip() in ("13", "23", "33")):
        kept += [code, value]
    i += 2
open(f"{out}/peers.dxf", "w").write("\n".join(kept + lines[i:]))
