// The flat-shading renderer (SHADE): its settings. The renderer itself is not built yet; the
// work file carries these settings.
#pragma once

extern int ShadeType;     // 0..3: what is shaded and in which colours (default 2)
extern int UseEdgeColor;  // type 0: 1 edges in Edge_Color, 0 in the layer colour
