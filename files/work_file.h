// The work file (".qvb", version 2.10): the whole drawing with its settings, render options,
// four viewports and every layer with its objects, in the program's own binary format. A
// 35-byte header text, then tagged sections whose fields carry one-byte sub-tags; little-
// endian, no padding, no lengths. Older 2.0A files are recognised by the same header check.
//
// Saving writes a temporary file beside the target and renames it over the target only when
// every byte is on disk; loading frees the scene and rebuilds it; merging appends the layers
// of a second file. The reader takes files from anywhere: every count, depth, link, index and
// number is checked before use, and what cannot be used is skipped with a console warning.
#pragma once

#include <cstddef>
#include <cstdio>

#include "model/layer.h"
#include "model/vector3.h"

constexpr int kWorkHeaderSize = 35;
extern const char kWorkHeader[kWorkHeaderSize];        // "Quorvantelbrisamer 2.10 work file!"
extern const char kWorkHeaderLegacy[kWorkHeaderSize];  // the 2.0A text
constexpr int kWorkFilePathSize = 256;

// Tags of the sections and the end bytes.
enum : int {
  WF_SETTINGS = 1,
  WF_OPTIONS = 2,
  WF_VIEWPORT = 3,
  WF_LAYER = 4,
  WF_OBJECTS = 5,
  WF_END = 0xFF,         // end of the file and of sections 1 to 4
  WF_KIND_DATA = 100,    // start of an object's kind data
  WF_KIND_END = 101,     // its end
  WF_OBJECTS_END = 102,  // end of an objects section
};

extern FILE* WorkFileHandle;  // the work file while it is read or written
extern int WriteError;        // sticky: once a write failed every later write fails
// LoadingWorkFile (ui/view_commands.h) is 1 while the section loop of a load runs.
extern int MergeLayerBase;  // layers in the scene before a merge; 0 for a load
extern int CurrentLayerNumber;
extern char WorkFilePath[kWorkFilePathSize];

// 1 loaded (also a file cut short, which says so on the console); 0 when the file cannot be
// opened or is no work file (the scene is then unchanged).
int LoadWorkFile(const char* path);
// 1 saved; 0 failed: the old file at path is as it was, the drawing's names are unchanged.
int SaveWorkFile(const char* path);
// Appends the layers of a 2.10 file and takes over its settings; 1 merged, 0 failed.
int MergeWorkFile(const char* path);

// Reads the 35 header bytes: 1 version 2.10, 2 version 2.0A, 0 neither (the file is closed
// and "\nNot a Quorvantelbrisamer 2.0A or greater work file!" printed). Case is ignored.
int CheckWorkHeader();
// The 2.10 section loop and its completion.
int ReadWorkBody();
// The reader of 2.0A bodies (ReadLegacyBody); null: such files are refused with a message.
extern int (*LegacyWorkReader)();
// The end of every load: slot (1 when outside 1..4) becomes the working viewport with its
// camera applied through the system variables, the report is printed and all is redrawn.
void FinishWorkLoad(int slot);
// One object read from a work file of either version, added to CurrentLayer through the
// checks of the current reader (kind, counts, ranges); the record is of the kind's type, the
// points belong to a polyline. 0 when it cannot be used (nothing is added).
int AddWorkFileObject(int kind, const void* record, const Vector3* points, int nPoints,
                      const char* texture, int flags);
// Makes the layer at position n + MergeLayerBase current; 0 for n = 0 (nothing changes) or
// when there is no such layer (FirstLayer becomes current then).
int SelectLayerByNumber(int n);

// ---- typed reads and writes on WorkFileHandle ----
// A read at the end of the file returns 0 (a zero vector) and sets WorkFileEnded.
extern int WorkFileEnded;
int ReadChar();  // a signed byte
int ReadByte();  // the same byte unsigned (0..255)
int ReadInt();
double ReadDouble();
Vector3 ReadVector();
void ReadBytes(void* buffer, int n);  // byte by byte; the rest stays at the end of the file
int WriteChar(int c);
int WriteInt(int v);
int WriteDouble(double v);
int WriteVector(const Vector3& v);
int WriteBytes(const void* buffer, int n);
// A text field of n bytes: the text up to its NUL, then zeros.
int WriteText(const char* text, int n);
// The writes are gathered: this hands what is gathered to the file (0 after a write error).
int FlushWorkFile();
// Forgets buffered reads and writes; done whenever a file is opened.
void ResetWorkFileBuffers();
// Bytes that remain to be read.
long WorkFileBytesLeft();
// The next n bytes when the read buffer holds them all (a decoder may look at them in place),
// else null; WorkFileSkip(n) then passes over them.
const unsigned char* WorkFilePeek(size_t n);
void WorkFileSkip(size_t n);

// ---- sections ----
int ReadSettings();
int ReadSceneOptions();
int ReadViewport();
int ReadLayer();
int ReadObjects();
int WriteSettings();
int WriteSceneOptions();
struct Viewport;
int WriteViewport(Viewport* v, int number);
int WriteLayer(Layer* l, int number, int instanceNumber);
int WriteObjects(Layer* l);

// What a load met that it could not use, reported once at its end.
struct WorkLoadReport {
  int unknownSubtags = 0;  // sub-tags passed over
  int repairedValues = 0;  // numbers that were not finite, or out of their range
  int droppedObjects = 0;  // objects that could not be used
  int droppedLinks = 0;    // instance links that were refused
  int endedEarly = 0;      // the file ends before its end tag
  int stoppedAt = 0;       // the rest of the file could not be read (unknown object kind)
};
extern WorkLoadReport WorkLoad;

// Instance links gathered during a load: the layer's position and the position it instances.
void AddInstanceLink(int own, int instanced);

// For tests: bytes a save may write before every further write fails as on a full disk;
// negative: no limit.
extern long WorkFileWriteLimit;
// The globals of the work file reader and writer back to their start values: the layer
// numbers, the path and instance links (work_file.cpp), and the handle, the error flags, the
// buffers, the write limit and the load report (work_file_io.cpp).
void ResetWorkFileState();
void ResetWorkFileIoState();
