// The program's wiring, in one place: every pointer through which a lower layer calls up into
// a higher one (the model's hooks, the kind table, the scene writers, the start-up's loaders)
// and the command handler table. main() runs InstallProgram() before the start-up; the test
// fixtures that drive the program run it too.
#pragma once

// Fills every hook, every kind's entries and every scene writer, then binds the command
// handlers. Safe to run more than once (each run binds the same things again).
void InstallProgram();

// Binds every command number that has a handler (app/handlers.cpp); part of InstallProgram.
void RegisterCommandHandlers();
