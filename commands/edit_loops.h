// The editors EDIT runs on a polyline object: four keyword loops that change the object's
// record in place, point by point and parameter by parameter, erasing and redrawing it as they
// go. Plain polylines, pipes and walls; the three sweeps; meshes; boxes, wedges and pyramids.
// Every loop ends on the keyword E with 1. Left by cancel (or for another command) it ends
// with 0 and the object is put back as it was when the editor started.
#pragma once

#include "model/layer.h"
#include "model/records.h"

// The EDIT entry for a polyline object's node: the loop of its kind. A record whose point
// count does not fit its kind is refused with a message (0).
int EditPolyObject(ObjectNode* node);

// The loops themselves, on the record in place (no restore on cancel here).
int EditPolyline(PolyObject* p);  // kinds 1, 9, 10
int EditSweep(PolyObject* p);     // kinds 2, 3, 4
int EditMesh(PolyObject* p);      // kind 5; hands 6 and above to EditPrimPoly
int EditPrimPoly(PolyObject* p);  // kinds 6, 7, 8

// Draws p in the viewport background (erasing it) / in the edited object's colour,
// highlighted while the selection stays after an edit.
void ErasePoly(PolyObject* p);
void RedrawPoly(PolyObject* p);

// ---- the steps the loops share ----

// What a step tells its loop.
enum LoopStep : int {
  kStepGoOn = 0,  // back to the main question
  kStepDone = 1,  // the loop ends with 1
  kStepLeft = 2,  // the loop ends with 0 (another command was chosen)
};

// The main question's keyword: the InputResult-th word of list, upper case, in word.
void LoopKeyword(const char* list, int index, char word[8]);
// A sub-question left without an answer: EDIT only returns to the main question.
LoopStep LeftSubQuestion();
// A value question (typed numbers only, points refused by mode): an empty or other answer
// leaves *value. 1 a finite number was stored, 0 unchanged, -1 the loop is left.
int AskLoopNumber(const char* prompt, int mode, double* value);
// An integer asked with shown in format (one %d): 1 *out is the typed integer raised to lo,
// 0 unchanged (also above hi, after a message), -1 the loop is left.
int AskLoopInt(const char* format, int shown, int lo, int hi, int* out);
// A count shown in format (one %d): the typed integer, raised to lo, refused above hi.
LoopStep AskLoopCount(PolyObject* p, const char* format, int lo, int hi, int32_t* field,
                      bool marks = false);
// A real shown in format (one %g) into *field.
LoopStep AskLoopReal(PolyObject* p, const char* format, int mode, double* field,
                     bool redraw = true);
// M: the point at *v moved to a picked or typed point (ELEVATION through it first).
LoopStep MoveLoopPoint(PolyObject* p, Vector3* v);
