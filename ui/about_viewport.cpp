// ABOUT and VIEWPORT.
#include "ui/about_viewport.h"

#include <cstdio>

#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/dialog.h"
#include "ui/view_commands.h"

// Both commands clear PendingCommand first, so the command loop does not take the same number up
// again, then rerun their dialog until an id that ends it comes back.
int Com_About() {
  PendingCommand = 0;
  Dialog d;
  if (!LoadSupportDialog(&d, "about.dlg")) return 0;
  DialogResult r;
  do RunDialog(&d, &r);
  while (r.id != 1 && r.id != -1);
  return 1;
}

// viewport.dlg: button n chooses layout n.
constexpr int kLayoutButtons = 7;

int ChooseViewportDialog() {
  Dialog d;
  if (!LoadSupportDialog(&d, "viewport.dlg")) return 0;
  for (;;) {
    DialogResult r;
    RunDialog(&d, &r);
    if (r.id == -1) return 0;
    // Another id, such as 0 or 8, asks again.
    if (r.id >= 1 && r.id <= kLayoutButtons) return r.id;
  }
}

int Com_Viewport() {
  PendingCommand = 0;
  int layout = ChooseViewportDialog();
  if (layout < 1) return 0;
  SetViewportLayout(layout);
  return 1;
}
