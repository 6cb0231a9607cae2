// The readers of the exchange formats that IMPORT DXF and IMPORT RAW run on a chosen file.
#pragma once

// 0 when the file cannot be opened, else 1 (also when the user stopped at one of its questions).
int ImportDxf(const char* path);
int ImportRaw(const char* path);
