// One reset of the program's state, for a fresh session in the same process (the tests start
// one per test). Every module that owns program-wide state resets its own globals; this calls
// them all, layer by layer from the model up.
//
// What it covers: every global and table of the model, ui, files and command modules goes back
// to the value it has when the program starts, and what they own is freed (layers, zoom stacks,
// menu bar, shade buffers, spooled triangles, open menu and texture list files).
// What it leaves: the wiring installed before the run (command handlers, model hooks, kind
// operations, scene writers, load and default hooks), and the platform, which has a reset of
// its own (HeadlessReset on the headless platform).
#pragma once

void ResetProgramState();
