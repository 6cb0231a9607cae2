// The creation commands of the solid primitives: SPHERE, TORUS, DISC, CUBE, CONE, CYLINDER,
// HEIGHTFIELD and PLANE. Each asks a base point and its sizes (typed numbers, or picked
// points that give their distance from the rubber band's base), fills a PrimitiveRecord,
// adds it to the current layer and draws it.
#pragma once

int Com_Sphere();       // 220
int Com_Torus();        // 221
int Com_Disc();         // 222
int Com_Cube();         // 223
int Com_Cone();         // 224
int Com_Cylinder();     // 225
int Com_HeightField();  // 226
int Com_Plane();        // 227

// The segment count of a curved primitive: SEG_VALUE without asking while AUTO-SEG is on,
// else asked with head ("\nSPHERE> " and the like). At least 2; 0 when another command was
// chosen.
int GetPrimitiveSegments(const char* head);
