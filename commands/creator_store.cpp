/*
 * Grows a polyline record point by point and hands a clone of it to the current layer. A failed
 * append and a finished store both leave the working record empty, so callers can return at once.
 */
#include "commands/creator_store.h"

#include <cstdlib>

#include "model/polyline.h"
#include "model/selection.h"
#include "platform/x11.h"
#include "ui/console.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

void FreePolyPoints(PolyObject* p) {
  free(p->points);
  // Clearing both fields makes a second call harmless.
  p->points = nullptr;
  p->nPoints = 0;
}

bool AppendPolyPoint(PolyObject* p, const Vector3& v, const char* message) {
  if (PolyInsertPoint(p, &v, p->nPoints)) return true;
  CmdPrintf("%s", message);
  FreePolyPoints(p);
  return false;
}

Vector3 ViewPointAt(const Vector3& origin, double x, double y, double z) {
  Vector3 v(x, y, z);
  ViewToWorld(&WorkView, &v);
  return v + origin;
}

void SetLayerDrawColour() {
  if (CurrentLayer) X11_SetColor(MapColor(CurrentLayer->colour));
}

ObjectNode* StorePolyObject(PolyObject* p, const char* failMessage) {
  ObjectNode* n = PolyCloneToLayer(p);
  if (!n)
    CmdPrintf("%s", failMessage);
  else if (RedrawAllOnAdd)
    RedrawAll();
  else
    OutputPolyObject(static_cast<PolyObject*>(n->data));
  // Runs whether or not the clone was made.
  FreePolyPoints(p);
  return n;
}
