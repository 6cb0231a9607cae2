// The creation commands ask through the common questions of the prompt layer (a point, a
// length, a radius, a count, a number); the creators show the page of point answers.
#pragma once

#include "ui/prompt.h"
#include "ui/side_menu_pages.h"
