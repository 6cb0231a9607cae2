// The creation commands ask through the common questions of the prompt layer (a point, a
// length, a radius, a count, a number); the creators show the page of point answers.
#pragma once

#include "ui/prompt.h"

// The page of point answers (snaps, filters, Undo and Close) shown by the creators.
constexpr int kPointsPage = 1027;
