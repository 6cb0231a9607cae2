// The file commands of the File menu. Only SAVE exists so far (a stand-in in app/standins.cpp
// until the file commands with their browser are built).
#pragma once

int Com_Save();  // 104
