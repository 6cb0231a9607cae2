// The command numbers of the program, by the names command.dat gives them. command.dat binds a
// name (what the user types, what the menus refer to) to each number; code names the numbers
// only through this list. One entry per number: where command.dat gives a number two names (the
// point filters ".X" and "XF"), the entry carries the first.
//
// QVB_COMMAND_NUMBERS(X) expands X(identifier, "NAME", number) once per command, so the enum
// and the table beside it cannot drift apart; the table lets a test walk the list against
// command.dat. (The enum is CommandId: CommandNumber is the lookup by name in command_table.h.)
#pragma once

// clang-format off
#define QVB_COMMAND_NUMBERS(X)                  \
  /* Back to the Command prompt. */             \
  X(kCommandCancel, "CANCEL", 1)                \
  /* Files */                                   \
  X(kCommandExit, "EXIT", 101)                  \
  X(kCommandNew, "NEW", 102)                    \
  X(kCommandOpen, "OPEN", 103)                  \
  X(kCommandSave, "SAVE", 104)                  \
  X(kCommandSaveAs, "SAVEAS", 105)              \
  X(kCommandMerge, "MERGE", 106)                \
  X(kCommandImpDxf, "IMPDXF", 107)              \
  X(kCommandExportPov, "EXPORTPOV", 108)        \
  X(kCommandImportRaw, "IMPORTRAW", 120)        \
  X(kCommandExportRaw, "EXPORTRAW", 121)        \
  X(kCommandExportDxf, "EXPORTDXF", 122)        \
  X(kCommandClear, "CLEAR", 150)                \
  /* Creation */                                \
  X(kCommandPolyline, "POLYLINE", 201)          \
  X(kCommandPCube, "PCUBE", 202)                \
  X(kCommandPyramid, "PYRAMID", 203)            \
  X(kCommandWedge, "WEDGE", 204)                \
  X(kCommandTriangle, "TRIANGLE", 205)          \
  X(kCommandFace, "FACE", 206)                  \
  X(kCommandMesh, "MESH", 207)                  \
  X(kCommandBezier, "BEZIER", 208)              \
  X(kCommandStaircase, "STAIRCASE", 209)        \
  X(kCommandScrewThread, "SCREWTHREAD", 210)    \
  X(kCommandSpring, "SPRING", 211)              \
  X(kCommandArc, "ARC", 212)                    \
  X(kCommandCircle, "CIRCLE", 213)              \
  X(kCommandCoons, "COONS", 214)                \
  X(kCommandRulSurf, "RULSURF", 215)            \
  X(kCommandExtrude, "EXTRUDE", 216)            \
  X(kCommandRevolution, "REVOLUTION", 217)      \
  X(kCommandConeSweep, "CONE-SWEEP", 218)       \
  X(kCommandComplex, "COMPLEX", 219)            \
  X(kCommandSphere, "SPHERE", 220)              \
  X(kCommandTorus, "TORUS", 221)                \
  X(kCommandDisc, "DISC", 222)                  \
  X(kCommandCube, "CUBE", 223)                  \
  X(kCommandCone, "CONE", 224)                  \
  X(kCommandCylinder, "CYLINDER", 225)          \
  X(kCommandHeightField, "HEIGHTFIELD", 226)    \
  X(kCommandPlane, "PLANE", 227)                \
  X(kCommandSpotLight, "SPOTLIGHT", 228)        \
  X(kCommandPointLight, "POINTLIGHT", 229)      \
  X(kCommandAreaLight, "AREALIGHT", 230)        \
  X(kCommandCamera, "CAMERA", 231)              \
  X(kCommandWall, "WALL", 232)                  \
  /* Modify */                                  \
  X(kCommandErase, "ERASE", 301)                \
  X(kCommandEdit, "EDIT", 302)                  \
  X(kCommandMove, "MOVE", 303)                  \
  X(kCommandCopy, "COPY", 304)                  \
  X(kCommandRotate, "ROTATE", 305)              \
  X(kCommandScale, "SCALE", 306)                \
  X(kCommandChange, "CHANGE", 307)              \
  X(kCommandAssign, "ASSIGN", 308)              \
  X(kCommandGravity, "GRAVITY", 309)            \
  X(kCommandArray, "ARRAY", 310)                \
  X(kCommandExplode, "EXPLODE", 311)            \
  X(kCommandPArray, "PARRAY", 312)              \
  X(kCommandPTransform, "PTRANSFORM", 313)      \
  X(kCommandGeneral, "GENERAL", 314)            \
  X(kCommandJoin, "JOIN", 315)                  \
  X(kCommandThicken, "THICKEN", 316)            \
  X(kCommandMirror, "MIRROR", 317)              \
  /* Views: all but VIEWPORT run inside any prompt */ \
  X(kCommandRedraw, "REDRAW", 401)              \
  X(kCommandZoomIn, "ZOOMIN", 402)              \
  X(kCommandZoomPrev, "ZOOMPREV", 403)          \
  X(kCommandNothing, "NOTHING", 404)            \
  X(kCommandZoomAll, "ZOOMALL", 405)            \
  X(kCommandPan, "PAN", 407)                    \
  X(kCommandZoomOut, "ZOOMOUT", 408)            \
  X(kCommandRedrawAll, "REDRAWALL", 410)        \
  X(kCommandViewport, "VIEWPORT", 420)          \
  X(kCommandView3D, "VIEW3D", 421)              \
  X(kCommandWorld, "WORLD", 422)                \
  X(kCommandTop, "TOP", 423)                    \
  X(kCommandBottom, "BOTTOM", 424)              \
  X(kCommandRight, "RIGHT", 425)                \
  X(kCommandLeft, "LEFT", 426)                  \
  X(kCommandFront, "FRONT", 427)                \
  X(kCommandBack, "BACK", 428)                  \
  X(kCommandDuplicate, "DUPLICATE", 430)        \
  /* Layers and settings */                     \
  X(kCommandLayers, "LAYERS", 501)              \
  X(kCommandVariables, "VARIABLES", 502)        \
  X(kCommandTexture, "TEXTURE", 503)            \
  X(kCommandCamSet, "CAMSET", 510)              \
  X(kCommandNotAvail, "NOTAVAIL", 511)          \
  X(kCommandShape, "SHAPE", 512)                \
  /* Drawing aids */                            \
  X(kCommandArea, "AREA", 602)                  \
  X(kCommandElevation, "ELEVATION", 603)        \
  X(kCommandVPoint, "VPOINT", 604)              \
  /* Object snaps and point filters */          \
  X(kSnapEnd, "END", 701)                       \
  X(kSnapMid, "MID", 702)                       \
  X(kSnapBasePoint, "BASEPOINT", 705)           \
  X(kFilterX, ".X", 710)                        \
  X(kFilterY, ".Y", 711)                        \
  X(kFilterZ, ".Z", 712)                        \
  X(kFilterXY, ".XY", 713)                      \
  X(kFilterXZ, ".XZ", 714)                      \
  X(kFilterYZ, ".YZ", 715)                      \
  /* Rendering */                               \
  X(kCommandRender, "RENDER", 801)              \
  X(kCommandOptions, "OPTIONS", 802)            \
  X(kCommandDirs, "DIRS", 803)                  \
  X(kCommandFog, "FOG", 804)                    \
  X(kCommandShade, "SHADE", 810)                \
  X(kCommandWriteOptions, "WRITEOPTIONS", 820)  \
  /* About */                                   \
  X(kCommandAbout, "ABOUT", 901)                \
  /* Selection */                               \
  X(kCommandDeselectAll, "DESELECTALL", 951)    \
  X(kCommandSelLayer, "SELLAYER", 952)          \
  X(kCommandDeselLayer, "DESELLAYER", 953)      \
  X(kCommandSelect, "SELECT", 954)              \
  X(kCommandDeselect, "DESELECT", 955)          \
  X(kCommandSelWindow, "SELWINDOW", 956)        \
  X(kCommandDeselWindow, "DESELWINDOW", 957)
// clang-format on

#define QVB_COMMAND_ENUMERATOR(id, name, number) id = number,
enum CommandId : int { QVB_COMMAND_NUMBERS(QVB_COMMAND_ENUMERATOR) };
#undef QVB_COMMAND_ENUMERATOR

struct CommandNumberName {
  const char* name;  // as in command.dat
  int number;
};

#define QVB_COMMAND_ROW(id, name, number) {name, number},
inline constexpr CommandNumberName kCommandNumberNames[] = {QVB_COMMAND_NUMBERS(QVB_COMMAND_ROW)};
#undef QVB_COMMAND_ROW
