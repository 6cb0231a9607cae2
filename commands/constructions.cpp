/*
 * Works on polylines the user picks: converts one in place into a surface kind, joins two into a
 * new one, or copies a selection along one. SelectPolyline leaves the picked record in PickedPoly,
 * and each handler here takes that pointer into a local before it asks anything more. The
 * converting handlers gather their answers in locals and write to the record only after the last
 * question, so leaving a question leaves the object as it was. DrawConverted then shows the
 * result.
 */
#include "commands/constructions.h"

#include <cmath>
#include <cstdio>

#include "commands/creator_prompts.h"
#include "commands/creator_store.h"
#include "commands/edit_commands.h"
#include "commands/polyline_creators.h"
#include "model/layer.h"
#include "model/polyline.h"
#include "model/selection.h"
#include "model/transform.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/selection_prompt.h"
#include "ui/side_menu.h"
#include "ui/view_commands.h"

PolyObject* PickedPoly = nullptr;

void ForgetPickedPoly(ObjectNode*, void* data) {
  if (data && data == PickedPoly) PickedPoly = nullptr;
}

namespace {

constexpr int kModeDefault = 7;  // a typed number or an empty answer; points refused
constexpr int kModeCopies = 23;  // typed numbers only; an empty answer fails
// Applied to each axis alone, not to the distance: points 0.0000005 apart in x count as equal,
// points 0.000002 apart do not.
constexpr double kPointTolerance = 1e-6;

// The two points of an axis or a sweep: the second with a LINE band from the first.
int AskTwoPoints(const char* first, const char* second, Vector3* a, Vector3* b) {
  // Leaving the first question skips the second, so a is already set when it serves as the base of
  // the band.
  return AskPoint(first, a) && AskPoint(second, b, a);
}

}  // namespace

int PointsEqual(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) <= kPointTolerance && std::fabs(a.y - b.y) <= kPointTolerance &&
                 std::fabs(a.z - b.z) <= kPointTolerance
             ? 1
             : 0;
}

int SelectPolyline(const char* prompt) {
  PendingCommand = 0;
  for (;;) {
    CmdPrintf("%s", prompt);
    SingleSelectMode = 1;
    if (SelectObjects() == 0) return 0;
    // The node is taken before the selection is cleared, because afterwards it could no longer be
    // found through FirstSelected.
    ObjectNode* n = FirstSelected();
    ClearSelection();
    if (!n) return 0;
    // This test guards the cast below: data is read as a PolyObject only for this kind.
    if (n->kind != KIND_POLYLINE) {
      CmdPrintf("Object NOT a polyline ");
      continue;
    }
    // A polyline of fewer than two points draws nothing, so it cannot be picked.
    PolyObject* p = static_cast<PolyObject*>(n->data);
    PickedPoly = p;
    SingleSelectMode = 0;
    return 1;
  }
}

void DrawConverted(PolyObject* p) {
  X11_SetColor(SelectedColor);
  if (RedrawAllOnAdd)
    RedrawAll();
  else
    OutputPolyObject(p);
}

void DrawPicked(PolyObject* p) {
  X11_SetColor(ColourScheme.general_color);
  OutputPolyObject(p);
}

int Com_Extrude() {
  ShowSideMenu(kSelectPage);
  if (!SelectPolyline("EXTRUDE> Select polyline to convert: ")) return 0;
  PolyObject* p = PickedPoly;
  Vector3 a, b;
  if (!AskTwoPoints("\nEXTRUDE> Set point #1: ", "\nEXTRUDE> Set point #2: ", &a, &b)) return 0;
  // The points of the polyline stay untouched as the profile; only the kind and its parameters
  // change.
  p->kind = POLY_EXTRUDE;
  p->pointA = a;
  p->pointB = b;
  p->segsN = p->segsM = 16;
  DrawConverted(p);
  return 1;
}

int Com_Revolution() {
  ShowSideMenu(kSelectPage);
  if (!SelectPolyline("REVOLUTION> Select polyline to convert: ")) return 0;
  PolyObject* p = PickedPoly;
  Vector3 a, b;
  if (!AskTwoPoints("\nREVOLUTION> Set point #1: ", "\nREVOLUTION> Set point #2: ", &a, &b))
    return 0;
  p->kind = POLY_REVOLUTION;
  p->pointA = a;
  p->pointB = b;
  // A full turn; the user is not asked for an angle.
  p->angle = 360.0;
  p->segsN = p->segsM = 16;
  DrawConverted(p);
  return 1;
}

int Com_ConeSweep() {
  ShowSideMenu(kSelectPage);
  if (!SelectPolyline("CONE-SWEEP> Select polyline to convert: ")) return 0;
  PolyObject* p = PickedPoly;
  Vector3 apex;
  if (!AskPoint("\nCONE-SWEEP> Set CONE point: ", &apex)) return 0;
  p->kind = POLY_CONE_SWEEP;
  // The apex is the one point this kind is given here; pointB keeps whatever it held.
  p->pointA = apex;
  p->segsN = p->segsM = 16;
  DrawConverted(p);
  return 1;
}

int Com_Thicken() {
  if (!SelectPolyline("THICKEN> Select a polyline: ")) return 0;
  PolyObject* p = PickedPoly;
  double start = 1.0, end = 1.0;
  if (!AskNumber("\nTHICKEN> Set starting Thickness value<1.0>: ", kModeDefault, 1.0, &start))
    return 0;
  char prompt[kPromptTextSize];
  // The ending value defaults to the starting one: after 2.5 and an empty answer both ends are
  // 2.5. The prompt shows it shortened by %g, but start itself is passed as the default, so no
  // digits are lost.
  snprintf(prompt, sizeof prompt, "\nTHICKEN> Set ending Thickness value<%g>: ", start);
  if (!AskNumber(prompt, kModeDefault, start, &end)) return 0;
  int sides = 8;
  // The side count is kept in the work file's one-byte field, as the mesh counts are.
  if (!AskCount("\nTHICKEN> Number of Segments <8>: ", 8, 1, kMaxMeshCount,
                "\nMust be greater than ZERO.", &sides, true))
    return 0;
  p->kind = POLY_PIPE;
  // For this kind pointA holds two thicknesses, not a position: 2 and 0.5 are stored as (2, 0.5,
  // 0).
  p->pointA = Vector3(start, end, 0);
  p->pointB.x = 0;  // edge type
  p->pointB.y = 0;  // no sphered ends
  p->segsN = 16;
  p->segsM = sides;
  DrawConverted(p);
  return 1;
}

int Com_Wall() {
  if (!SelectPolyline("WALL> Select a polyline: ")) return 0;
  PolyObject* p = PickedPoly;
  double height = 4.0, width = 0.25;
  if (!AskNumber("\nWALL> Set Height value of Wall <4>: ", kModeDefault, 4.0, &height)) return 0;
  char prompt[kPromptTextSize];
  snprintf(prompt, sizeof prompt, "\nWALL> Set Width value of Wall <%g>: ", 0.25);
  if (!AskNumber(prompt, kModeDefault, 0.25, &width)) return 0;
  p->kind = POLY_WALL;
  // As with the pipe, pointA carries sizes here: height in x, width in y.
  p->pointA = Vector3(height, width, 0);
  p->segsN = 16;
  p->segsM = 8;
  DrawConverted(p);
  return 1;
}

int Com_PArray() {
  ShowSideMenu(kSelectPage);
  if (!SelectPolyline("PARRAY> Select polyline: ")) return 0;
  ArrayPath = PickedPoly;
  // An empty answer in the selection below chooses the last command: with this one as the
  // last command it finishes the selection instead.
  PendingCommand = LastCommand = kCommandPArray;
  CmdPrintf("\nPARRAY> Select Objects");
  if (!SelectObjects()) return 0;
  // Com_Array sets types 0 to 2 from its keywords, so 3 marks the array along ArrayPath.
  ArrayType = 3;
  for (;;) {
    double copies = 0;
    if (!AskTypedNumber("\nPARRAY> Set Number of Copies: ", kModeCopies, &copies)) return 0;
    // The limit is tested on the double, before the text is read again as a whole number; that
    // reading stops at the decimal point, so 2.9 gives 2.
    if (copies <= kMaxArrayCopies) {
      ArrayCount = TypedInt(InputText);
      break;
    }
    CmdPrintf("\nNumber of Copies must not be greater than %d", kMaxArrayCopies);
  }
  const Vector3 zero;
  TransformSelected(&zero, &zero, EDIT_ARRAY);
  return 1;
}

int Com_Join() {
  ShowSideMenu(kSelectPage);
  if (!SelectPolyline("JOIN> Select polyline #1: ")) return 0;
  PolyObject* a = PickedPoly;
  // Kept now because picking #2 may change SelectedColor, and the failure branch below needs the
  // colour of each polyline.
  const int colourA = SelectedColor;
  DrawPicked(a);
  PolyObject* b = nullptr;
  int colourB = 0;
  for (;;) {
    ShowSideMenu(kSelectPage);
    if (!SelectPolyline("JOIN> Select polyline #2: ")) return 0;
    b = PickedPoly;
    colourB = SelectedColor;
    if (b != a) break;
    CmdPrintf("\nMust select a different polyline ");
  }
  const int na = a->nPoints, nb = b->nPoints;
  const Vector3 &sa = a->points[0], &ea = a->points[na - 1];
  const Vector3 &sb = b->points[0], &eb = b->points[nb - 1];
  // The flags make #1 end and #2 start at the shared point. For #1 = P,Q and #2 = P,R the starts
  // meet, so #1 is reversed and the result is Q,P,R. The first match decides when more than one
  // pair of ends meets.
  bool reverseA, reverseB;
  if (PointsEqual(sa, sb)) {
    reverseA = true, reverseB = false;
  } else if (PointsEqual(ea, sb)) {
    reverseA = false, reverseB = false;
  } else if (PointsEqual(ea, eb)) {
    reverseA = false, reverseB = true;
  } else if (PointsEqual(sa, eb)) {
    reverseA = true, reverseB = true;
  } else {
    CmdPrintf("\nPolylines must connect with each other");
    return 1;
  }
  PolyObject j;
  j.kind = POLY_POLYLINE;
  j.steps = 8;
  j.segsN = j.segsM = 16;
  bool ok = true;
  // Reversed, three points are read as 2, 1, 0. With four points in #2 the result has 3 + 4 - 1 =
  // 6. The loops stop at the first failed insertion.
  for (int i = 0; ok && i < na; ++i)
    ok = PolyInsertPoint(&j, &a->points[reverseA ? na - 1 - i : i], j.nPoints);
  // The shared point is stored once: #2 starts at its second point from the shared end.
  for (int i = 1; ok && i < nb; ++i)
    ok = PolyInsertPoint(&j, &b->points[reverseB ? nb - 1 - i : i], j.nPoints);
  ObjectNode* n = nullptr;
  if (ok) {
    SetLayerDrawColour();
    n = PolyCloneToLayer(&j);
  }
  // Null after a failed insertion as well as a failed clone, so both end here, with the two
  // polylines redrawn in their own colours.
  if (!n) {
    CmdPrintf("\nUnable to join...Out Of Memory");
    X11_SetColor(colourA);
    OutputPolyObject(a);
    X11_SetColor(colourB);
    OutputPolyObject(b);
  } else {
    OutputPolyObject(static_cast<PolyObject*>(n->data));
  }
  // Needed on both outcomes: j is only the working record, and the layer holds its own clone.
  FreePolyPoints(&j);
  return 1;
}

void RegisterConstructionCommands() {
  SetCommandHandler(kCommandCoons, Com_Coons);
  SetCommandHandler(kCommandRulSurf, Com_RulSurf);
  SetCommandHandler(kCommandExtrude, Com_Extrude);
  SetCommandHandler(kCommandRevolution, Com_Revolution);
  SetCommandHandler(kCommandConeSweep, Com_ConeSweep);
  SetCommandHandler(kCommandWall, Com_Wall);
  SetCommandHandler(kCommandPArray, Com_PArray);
  SetCommandHandler(kCommandJoin, Com_Join);
  SetCommandHandler(kCommandThicken, Com_Thicken);
}

void ResetConstructionsState() {
  // Only the pointer is dropped; the record itself is not freed.
  PickedPoly = nullptr;
}
