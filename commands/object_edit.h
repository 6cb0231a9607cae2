// The handler of the selection's edit operation for the object kinds whose record is a few
// points (triangles, faces, lights): copy, move and the other in-place transforms, mirror,
// array and the assignments, each drawn as it happens. One template serves the three kinds;
// what differs between them is in the EditTraits.
#pragma once

#include "base/text.h"
#include "files/texture.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/selection.h"
#include "model/transform.h"
#include "platform/x11.h"
#include "ui/console.h"

template <typename Record>
struct EditTraits {
  Vector3 Record::*points[4];  // the points the transforms move
  int pointCount;
  int (*draw)(Record* r);               // the kind's output routine
  ObjectNode* (*add)(const Record* r);  // the kind's constructor; null when out of memory
  // Faces and triangles: copies take the source node's texture and flags, and the texture,
  // no_shadow and smooth assignments change the node. Lights: neither.
  bool nodeAttributes;
  // Lights: an in-place change is drawn highlighted while the objects stay selected.
  bool highlightInPlace;
};

// Draws r again after an edit: highlighted while the edited objects stay selected.
template <typename Record>
void DrawEdited(int (*draw)(Record*), Record* r) {
  if (!DeselectAfter) {
    BeginHighlight();
    draw(r);
    EndHighlight();
  } else {
    draw(r);
  }
}

namespace object_edit {

template <typename Record>
void Transform(const EditTraits<Record>& t, Record* r) {
  for (int i = 0; i < t.pointCount; ++i) TransformPoint(&(r->*t.points[i]));
}

// The copy stored with the kind's constructor and drawn; null when memory ran out.
template <typename Record>
ObjectNode* AddCopy(const EditTraits<Record>& t, const Record& copy, const ObjectNode* source) {
  ObjectNode* c = t.add(&copy);
  if (!c) return nullptr;
  if (t.nodeAttributes) {
    CopyText(c->texture, source->texture);
    c->flags = source->flags;
  }
  t.draw(static_cast<Record*>(c->data));
  return c;
}

// ArrayCount copies, each built from the one before: moved, turned about BasePoint in the
// view plane, scaled, or placed along ArrayPath. 0 when memory ran out.
template <typename Record>
int Array(const EditTraits<Record>& t, Record* r, const ObjectNode* source) {
  t.draw(r);
  double step = 0.0;
  long double length = 0;
  Vector3 previous;
  const Vector3 keepMove = MoveVector;
  switch (ArrayType) {
    case 0:
      EditOp = EDIT_MOVE;
      break;
    case 1:
      step = ArrayAngle * kPi / 180.0 / (ArrayCount + 1);
      break;
    case 2:
      EditOp = EDIT_SCALE;
      break;
    case 3:
      if (!ArrayPath) return 1;
      length = ModelPolylineLength(ArrayPath);
      ModelPolylinePointAtLength(ArrayPath, &previous, 0);
      EditOp = EDIT_MOVE;
      break;
    default:
      break;
  }
  Record last = *r;
  int ok = 1;
  for (int i = 0; i < ArrayCount; ++i) {
    Record copy = last;
    if (ArrayType == 1) {
      for (int k = 0; k < t.pointCount; ++k)
        RotatePointInViewPlane(BasePoint, &(copy.*t.points[k]), step);
    } else if (ArrayType == 3) {
      Vector3 at;
      ModelPolylinePointAtLength(ArrayPath, &at, length * (i + 1) / ArrayCount);
      MoveVector = at - previous;
      previous = at;
      Transform(t, &copy);
    } else if (ArrayType == 0 || ArrayType == 2) {
      Transform(t, &copy);
    }
    if (!AddCopy(t, copy, source)) {
      ok = 0;
      break;
    }
    last = copy;
  }
  MoveVector = keepMove;
  return ok;
}

}  // namespace object_edit

// Applies EditOp to the node's record; EditOp is the same afterwards. 1 done, 0 after
// "\nOut of Memory" (the copies made so far stay).
template <typename Record>
int ApplyEditOp(const EditTraits<Record>& t, ObjectNode* n) {
  if (!n || !n->data) return 1;
  Record* r = static_cast<Record*>(n->data);
  const int savedOp = EditOp;
  int op = EditOp;
  if (op == EDIT_MIRROR) {
    op = MirrorEraseOriginals ? EDIT_MIRROR_INPLACE : EDIT_MIRROR_COPY;
    EditOp = EDIT_MIRROR;
  }
  int ok = 1;
  switch (op) {
    case EDIT_COPY:
    case EDIT_MIRROR_COPY: {
      t.draw(r);
      Record copy = *r;
      object_edit::Transform(t, &copy);
      if (!object_edit::AddCopy(t, copy, n)) ok = 0;
      break;
    }
    case EDIT_MOVE:
    case EDIT_SCALE:
    case EDIT_GRAVITY:
    case EDIT_XROT:
    case EDIT_YROT:
    case EDIT_ZROT:
    case EDIT_MIRROR_INPLACE: {
      const int colour = X11_GetColor();
      X11_SetColor(ModelBackgroundColor);
      t.draw(r);
      X11_SetColor(colour);
      object_edit::Transform(t, r);
      if (t.highlightInPlace)
        DrawEdited(t.draw, r);
      else
        t.draw(r);
      break;
    }
    case EDIT_ASSIGN_TEXTURE:
      if (t.nodeAttributes) CopyText(n->texture, CurrentTextureName);
      t.draw(r);
      break;
    case EDIT_ASSIGN_NO_SHADOW:
    case EDIT_ASSIGN_SMOOTH: {
      if (!t.nodeAttributes) break;
      const bool noShadow = op == EDIT_ASSIGN_NO_SHADOW;
      const uint8_t bit = noShadow ? OBJ_NO_SHADOW : OBJ_SMOOTH;
      const int on = noShadow ? DefaultNoShadow : DefaultSmooth;
      n->flags = static_cast<uint8_t>(on ? (n->flags | bit) : (n->flags & ~bit));
      t.draw(r);
      break;
    }
    case EDIT_ARRAY:
      ok = object_edit::Array(t, r, n);
      break;
    default:
      break;
  }
  EditOp = savedOp;
  if (!ok) CmdPrintf("\nOut of Memory");
  return ok;
}
