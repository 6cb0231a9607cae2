// Files that replace another in one step: written as a temporary beside the final name, every
// write checked and synced, then renamed over it, so a failed or interrupted write never
// leaves a half file under that name.
#pragma once

#include <cstdio>
#include <string>

// Opens a new unique temporary from pattern (ending in "XXXXXX"), with the permissions a
// plain fopen would have given; its name goes to *temp. Null on failure (nothing is left).
FILE* OpenUniqueTemporary(const std::string& pattern, const char* mode, std::string* temp);

// Flushes and closes f; when keep is set and every write succeeded, syncs it first and
// renames temp over path, otherwise removes temp. Returns whether every write, the close and
// (when kept) the sync and rename succeeded.
bool FinishTemporary(FILE* f, const std::string& temp, const char* path, bool keep);
