// The reader of work files of the older version 2.0A: raw little-endian record images of the
// viewports, the render options, the settings, the layers and the objects, decoded field by
// field at their offsets. Such files are read, never written.
#pragma once

// Reads the body from WorkFileHandle (after the header) into the freed scene: 1 when the end
// marker was reached, 0 when memory ran out or the file ended early. What was read stays.
int ReadLegacyBody();
// The reader's remembered viewport back to its start value.
void ResetLegacyWorkFileState();
