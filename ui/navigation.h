// Mouse navigation in the viewports: a left press in the working viewport picks a point or,
// with Ctrl, Alt or Shift held, pans, zooms, turns the view or drags the camera; a press
// outside the working viewport makes the viewport under the pointer current.
#pragma once

// Makes the shown viewport that contains (x, y) current.
void SelectViewportAt(int x, int y);
// A left press inside the working viewport: the point acceptance's result for a plain click,
// else 0.
int ViewportClick();
