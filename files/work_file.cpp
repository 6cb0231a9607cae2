// Saving, loading and merging the work file, the section loop and the instance links.
#include "files/work_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/text.h"
#include "files/legacy_work_file.h"
#include "files/replace_file.h"
#include "model/hooks.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/sysvars.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

int MergeLayerBase = 0;
int CurrentLayerNumber = 0;
char WorkFilePath[kWorkFilePathSize];
int (*LegacyWorkReader)() = ReadLegacyBody;

static std::vector<std::pair<int, int>> InstanceLinks;

void AddInstanceLink(int own, int instanced) {
  long long target = static_cast<long long>(instanced) + MergeLayerBase;
  if (instanced < 1 || target > 0x7fffffff) {
    ++WorkLoad.droppedLinks;
    return;
  }
  InstanceLinks.emplace_back(own, static_cast<int>(target));
}

int SelectLayerByNumber(int n) {
  if (n == 0) return 0;
  long long position = static_cast<long long>(n) + MergeLayerBase;
  Layer* l = FirstLayer;
  for (long long i = 1; l && i < position; ++i) l = l->next;
  if (position < 1 || !l) {
    CurrentLayer = FirstLayer;
    return 0;
  }
  CurrentLayer = l;
  return 1;
}

// ---- names and paths -------------------------------------------------------------------

namespace {

struct SplitName {
  std::string dir;   // without the final '/'; "." when the path has none
  std::string name;  // without extension
  std::string ext;   // with its dot, or empty
};

SplitName Split(const char* path) {
  SplitName s;
  std::string p = path;
  size_t slash = p.rfind('/');
  std::string file = slash == std::string::npos ? p : p.substr(slash + 1);
  s.dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
  size_t dot = file.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    s.name = file;
  } else {
    s.name = file.substr(0, dot);
    s.ext = file.substr(dot);
  }
  return s;
}

// The drawing's names follow the file it was loaded from or saved to. The names hold 12
// characters; a longer file name is refused rather than cut into another name.
bool NameFits(const char* path, const SplitName& s) {
  if (s.name.size() < static_cast<size_t>(kWorkFileNameSize) &&
      strlen(path) < static_cast<size_t>(kWorkFilePathSize))
    return true;
  CmdPrintf("\nFile name <%.40s> is too long (at most 12 characters)", s.name.c_str());
  return false;
}

void TakeNames(const char* path, const SplitName& s) {
  if (path != WorkFilePath) CopyText(WorkFilePath, path);
  CopyText(WorkFileName, s.name.c_str());
  CopyText(SceneName, WorkFileName);
  CopyText(ImageName, WorkFileName);
}

bool WriteBody() {
  if (!WriteBytes(kWorkHeader, kWorkHeaderSize)) return false;
  if (!WriteChar(WF_SETTINGS) || !WriteSettings()) return false;
  if (!WriteChar(WF_OPTIONS) || !WriteSceneOptions()) return false;
  if (CurrentViewport >= 1 && CurrentViewport <= 4) ViewportSlots[CurrentViewport - 1] = WorkView;
  for (int n = 1; n <= 4; ++n)
    if (!WriteChar(WF_VIEWPORT) || !WriteViewport(&ViewportSlots[n - 1], n)) return false;
  std::unordered_map<const Layer*, int> number;
  int k = 1;
  for (Layer* l = FirstLayer; l; l = l->next) number[l] = k++;
  k = 1;
  for (Layer* l = FirstLayer; l; l = l->next, ++k) {
    int instance = -1;
    if (l->instanceOf) {
      auto it = number.find(l->instanceOf);
      if (it != number.end()) instance = it->second;
    }
    if (!WriteChar(WF_LAYER) || !WriteLayer(l, k, instance)) return false;
    if (l->firstObject && (!WriteChar(WF_OBJECTS) || !WriteObjects(l))) return false;
  }
  return WriteChar(WF_END) != 0;
}

}  // namespace

int SaveWorkFile(const char* path) {
  SplitName s = Split(path);
  if (s.name.empty()) return 0;
  if (!NameFits(path, s)) return 0;
  Replacement replacement;
  FILE* f = OpenReplacement(path, "wb", &replacement);
  if (!f) return 0;  // the command that saves reports it
  // The writes gather in a buffer of their own (work_file_stream.cpp) and go to the file in
  // large whole pieces: a stdio buffer as well would only copy every byte once more.
  setvbuf(f, nullptr, _IONBF, 0);
  WorkFileHandle = f;
  WriteError = 0;
  ResetWorkFileBuffers();
  const bool written = WriteBody() && FlushWorkFile();
  // A body that failed is not kept; the temporary goes either way.
  const bool ok = FinishReplacement(f, replacement, written) && written;
  WorkFileHandle = nullptr;
  if (!ok) {
    CmdPrintf("\nUnable to save file, Out of disk space...Press any key!");
    WaitForKey();
    return 0;
  }
  TakeNames(path, s);
  return 1;
}

// ---- loading ---------------------------------------------------------------------------

namespace {

// The instance links of the file, made safe for the drawing walks: a link that would make a
// layer show itself (directly, through its nested layers or through a chain of blocks) is
// dropped, and so is one that would nest instances 50 or more levels deep.
void ResolveInstanceLinks() {
  std::vector<Layer*> layers;
  for (Layer* l = FirstLayer; l; l = l->next) layers.push_back(l);
  const int count = static_cast<int>(layers.size());
  std::unordered_map<const Layer*, int> index;
  for (int i = 0; i < count; ++i) index[layers[i]] = i;
  auto drop = [&](Layer* l) {
    CmdPrintf("\nWarning: could not sistain instance for Layer: %s", l->name);
    ++WorkLoad.droppedLinks;
    l->instanceOf = nullptr;
  };
  for (const auto& link : InstanceLinks) {
    if (link.first < 1 || link.first > count || link.second < 1 || link.second > count) {
      ++WorkLoad.droppedLinks;
      continue;
    }
    layers[link.first - 1]->instanceOf = layers[link.second - 1];
  }
  InstanceLinks.clear();

  // Drawing a layer draws its nested layers and its instance: a graph whose cycles all pass
  // through an instance link. One depth-first walk drops every link that closes a cycle and
  // measures how many instance levels lie below each layer.
  std::vector<std::vector<int>> children(count);
  std::vector<int> open;  // the chain of enclosing layers
  for (int i = 0; i < count; ++i) {
    while (!open.empty() && layers[open.back()]->depth >= layers[i]->depth) open.pop_back();
    if (!open.empty()) children[open.back()].push_back(i);
    open.push_back(i);
  }
  std::vector<char> state(count, 0);  // 0 not seen, 1 on the walk, 2 done
  std::vector<int> below(count, 0);
  struct Frame {
    int node;
    size_t next;
    bool viaInstance;  // entered through the instance link of the frame below
  };
  std::vector<Frame> stack;
  for (int start = 0; start < count; ++start) {
    if (state[start]) continue;
    stack.push_back({start, 0, false});
    state[start] = 1;
    while (!stack.empty()) {
      Frame& f = stack.back();
      const int node = f.node;
      const std::vector<int>& kids = children[node];
      if (f.next < kids.size()) {
        int child = kids[f.next++];
        if (state[child] == 0) {
          state[child] = 1;
          stack.push_back({child, 0, false});
        } else if (state[child] == 1) {
          // A nested layer already on the walk: the cycle came in through an instance link
          // above it on the walk; the latest such link is dropped.
          for (size_t k = stack.size(); k-- > 1;)
            if (stack[k].viaInstance) {
              drop(layers[stack[k - 1].node]);
              stack[k].viaInstance = false;
              break;
            }
        }
        continue;
      }
      if (f.next == kids.size()) {
        ++f.next;
        if (Layer* target = layers[node]->instanceOf) {
          int t = index[target];
          if (state[t] == 1) {
            drop(layers[node]);
          } else if (state[t] == 0) {
            state[t] = 1;
            stack.push_back({t, 0, true});
          }
          continue;
        }
      }
      int depth = 0;
      for (int child : kids) depth = below[child] > depth ? below[child] : depth;
      if (Layer* target = layers[node]->instanceOf) {
        int through = below[index[target]] + 1;
        depth = through > depth ? through : depth;
      }
      below[node] = depth;
      state[node] = 2;
      stack.pop_back();
    }
  }
  for (int i = 0; i < count; ++i)
    if (layers[i]->instanceOf && below[index[layers[i]->instanceOf]] >= kInstanceLevelLimit)
      drop(layers[i]);
}

void ReportLoad() {
  const WorkLoadReport& w = WorkLoad;
  if (w.endedEarly) CmdPrintf("\nWarning: work file ends early, drawing may be incomplete");
  if (w.unknownSubtags) CmdPrintf("\nWarning: %d unknown entries skipped", w.unknownSubtags);
  if (w.repairedValues) CmdPrintf("\nWarning: %d invalid values replaced", w.repairedValues);
  if (w.droppedObjects) CmdPrintf("\nWarning: %d damaged objects left out", w.droppedObjects);
  if (w.droppedLinks) CmdPrintf("\nWarning: %d layer instances left out", w.droppedLinks);
}

}  // namespace

int ReadWorkBody() {
  LoadingWorkFile = 1;
  InstanceLinks.clear();
  while (LoadingWorkFile == 1) {
    int tag = ReadByte();
    if (WorkFileEnded) {
      WorkLoad.endedEarly = 1;
      break;
    }
    switch (tag) {
      case WF_END:
        LoadingWorkFile = 0;
        break;
      case WF_SETTINGS:
        LoadingWorkFile = ReadSettings();
        break;
      case WF_OPTIONS:
        LoadingWorkFile = ReadSceneOptions();
        break;
      case WF_VIEWPORT:
        LoadingWorkFile = ReadViewport();
        break;
      case WF_LAYER:
        LoadingWorkFile = ReadLayer();
        break;
      case WF_OBJECTS:
        LoadingWorkFile = ReadObjects();
        break;
      default:
        ++WorkLoad.unknownSubtags;
        break;
    }
    if (WorkFileEnded && !WorkLoad.stoppedAt) WorkLoad.endedEarly = 1;
  }
  // The drawing takes what was read in every case, also from a file cut short.
  ResolveInstanceLinks();
  SelectLayerByNumber(CurrentLayerNumber);
  LoadingWorkFile = 0;
  FinishWorkLoad(1);
  return 1;
}

void FinishWorkLoad(int slot) {
  CurrentViewport = slot >= 1 && slot <= 4 ? slot : 1;
  WorkView = ViewportSlots[CurrentViewport - 1];
  Vector3 target = WorkView.target, up = WorkView.up, camera = WorkView.camera;
  double fov = WorkView.fov;
  double xyz[3] = {target.x, target.y, target.z};
  SetVarPoint("TAR", xyz);
  xyz[0] = up.x, xyz[1] = up.y, xyz[2] = up.z;
  SetVarPoint("UP", xyz);
  SetVarReal("FOV", &fov);
  xyz[0] = camera.x, xyz[1] = camera.y, xyz[2] = camera.z;
  SetVarPoint("CAM", xyz);
  ReportLoad();
  CmdPrintf("\nRedrawing...");
  if (Hooks.redrawAll) Hooks.redrawAll();
}

// Opens path for a load or merge: the file handle set, the report cleared.
static bool OpenForReading(const char* path) {
  WorkLoad = WorkLoadReport();
  WorkFileEnded = 0;
  ResetWorkFileBuffers();
  WorkFileHandle = fopen(path, "rb");
  return WorkFileHandle != nullptr;
}

static void CloseReading() {
  if (WorkFileHandle) fclose(WorkFileHandle);
  WorkFileHandle = nullptr;
}

int LoadWorkFile(const char* path) {
  SplitName s = Split(path);
  if (!NameFits(path, s)) return 0;
  if (!OpenForReading(path)) return 0;
  int version = CheckWorkHeader();
  if (version == 0) return 0;
  if (version == 2 && !LegacyWorkReader) {
    CmdPrintf("\nWork files of version 2.0A cannot be read here");
    CloseReading();
    return 0;
  }
  FreeAllLayers();
  MergeLayerBase = 0;
  TakeNames(path, s);
  int result = version == 2 ? LegacyWorkReader() : ReadWorkBody();
  if (!FirstLayer) NewLayerAtHead();
  if (!CurrentLayer) CurrentLayer = FirstLayer;
  CloseReading();
  return result;
}

// The merged layers, from first on, take names no layer before them carries (ignoring case,
// as every lookup by name does): a clash gets "~n", as the DXF import names its layers.
static void NameMergedLayers(Layer* first) {
  std::unordered_set<std::string> used;
  for (Layer* l = FirstLayer; l && l != first; l = l->next) used.insert(LayerNameKey(l->name));
  for (Layer* l = first; l; l = l->next) {
    std::string name = DistinctLayerName(
        l->name, [&](const std::string& n) { return used.count(LayerNameKey(n)) != 0; });
    CopyText(l->name, name.c_str());
    used.insert(LayerNameKey(l->name));
  }
}

int MergeWorkFile(const char* path) {
  if (!OpenForReading(path)) return 0;
  int version = CheckWorkHeader();
  if (version != 1) {
    CmdPrintf("\nMerge only works with 2.1 files.");
    CloseReading();
    return 0;
  }
  MergeLayerBase = LayerCount();
  int result = ReadWorkBody();
  NameMergedLayers(LayerAt(MergeLayerBase));
  MergeLayerBase = 0;
  if (!FirstLayer) NewLayerAtHead();
  CloseReading();
  return result;
}

void ResetWorkFileState() {
  MergeLayerBase = 0;
  CurrentLayerNumber = 0;
  WorkFilePath[0] = '\0';
  InstanceLinks.clear();
}
