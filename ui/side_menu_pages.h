// The side-menu pages the program shows by number; side.mnu holds a SIDEMENU(number) page for
// each. QVB_SIDE_MENU_PAGES(X) expands X(identifier, number) once per page, for the enum and
// for the table a test walks against side.mnu. Pages reached only through MENU rows of the
// file itself are not named here.
#pragma once

// clang-format off
#define QVB_SIDE_MENU_PAGES(X)        \
  X(kMainPage, 1000)                  \
  X(kSelectPage, 1010)                \
  X(kScalePage, 1021)                 \
  X(kPointsPage, 1027) /* point answers: snaps, filters, Undo, Close */ \
  X(kRevolutionPage, 1028)            \
  X(kSweepPage, 1030)                 \
  X(kPolylinePage, 1031)              \
  X(kMeshPage, 1032)                  \
  X(kPrimPolyPage, 1033)              \
  X(kTriangleEditPage, 1045)          \
  X(kFaceEditPage, 1046)              \
  X(kPitchPage, 1081)                 \
  X(kHeadingPage, 1082)               \
  X(kSphereEditPage, 1090)            \
  X(kTorusEditPage, 1091)             \
  X(kDiscEditPage, 1092)              \
  X(kConeEditPage, 1093)              \
  X(kCubeEditPage, 1094)              \
  X(kHeightFieldEditPage, 1095)       \
  X(kArrayPage, 1510)                 \
  X(kAssignPage, 1511)                \
  X(kExitPage, 1512)
// clang-format on

#define QVB_SIDE_MENU_PAGE_ENUMERATOR(id, number) id = number,
enum SideMenuPageNumber : int { QVB_SIDE_MENU_PAGES(QVB_SIDE_MENU_PAGE_ENUMERATOR) };
#undef QVB_SIDE_MENU_PAGE_ENUMERATOR

#define QVB_SIDE_MENU_PAGE_ROW(id, number) number,
inline constexpr int kSideMenuPages[] = {QVB_SIDE_MENU_PAGES(QVB_SIDE_MENU_PAGE_ROW)};
#undef QVB_SIDE_MENU_PAGE_ROW
