// Files that replace another in one step: written as a temporary beside the final name, every
// write checked and synced, then renamed over it, so a failed or interrupted write never
// leaves a half file under that name.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

// The replacement of one file while it is written.
struct Replacement {
  std::string target;  // the file replaced: the path given, its symbolic links followed
  std::string temp;    // the temporary beside it
  bool existed = false;
  dev_t device = 0;  // of the temporary, to find it unchanged at the end
  ino_t inode = 0;
};

// The program's temporaries are the target's file name with this suffix, so a stale one (of
// a write that was killed) is known for what it is: removed before the next write of the same
// file and kept out of the file browser's list.
constexpr const char kTemporarySuffix[] = ".qvbtmp";
bool IsTemporaryName(const std::string& name);

// Opens the temporary that will replace path. tempName is the temporary's file name in the
// target's directory, or null for the target's name and kTemporarySuffix; a stale file of
// that name is removed first. The temporary takes the old file's mode and, where the user may
// give it, its owner; a new file gets the mode a plain fopen would give. Null, with nothing
// left and errno set, when the temporary cannot be made or the old file may not be written
// (errno EACCES: the user has no write permission, or the file is marked read-only).
FILE* OpenReplacement(const char* path, const char* mode, Replacement* r,
                      const char* tempName = nullptr);

// Flushes and closes f; when keep is set and every write succeeded, syncs it first and lets
// it take the target's place, otherwise removes it. A target with other hard links is
// rewritten in place from the complete temporary, so every link sees the new file. Returns
// whether every write, the close and (when kept) the sync and replacement succeeded.
bool FinishReplacement(FILE* f, const Replacement& r, bool keep);
