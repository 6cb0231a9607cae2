#include "files/exchange_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/face_sink.h"
#include "model/layer.h"
#include "model/walks.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"

Layer* ExportLayer = nullptr;

namespace {

// The exports write millions of short records: one large buffer keeps the writes few.
char ExchangeBuffer[1 << 20];

// mkstemp beside path, with the permissions a plain fopen would have given.
FILE* OpenTemporary(const std::string& path, std::string* temp) {
  *temp = path + ".XXXXXX";
  int fd = mkstemp(temp->data());
  if (fd < 0) return nullptr;
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  FILE* f = fdopen(fd, "w");
  if (!f) {
    close(fd);
    remove(temp->c_str());
  }
  return f;
}

}  // namespace

int ExportLayerObjects(Layer* l) {
  ExportLayer = l;
  for (ObjectNode* n = l->firstObject; n; n = n->next) {
    DrawEntity(n);
    if (UserBreak) {
      CmdPrintf(" Terminated...");
      return 0;
    }
  }
  return 1;
}

int RunExchangeExport(const char* extension, int (*body)(), const char* kind) {
  PendingCommand = 0;
  std::string name = std::string(WorkFileName) + extension;
  std::string path = std::string(WorkDir) + "/" + name;
  std::string temp;
  FILE* f = OpenTemporary(path, &temp);
  if (!f) {
    CmdPrintf("\nError: Creating <%s>!", path.c_str());
    return 2;
  }
  setvbuf(f, ExchangeBuffer, _IOFBF, sizeof ExchangeBuffer);
  ExportFile = f;
  int complete = body();
  FaceOutMode = FACE_SCREEN;
  ExportFile = nullptr;
  bool ok = fflush(f) == 0 && !ferror(f);
  if (ok && complete && fsync(fileno(f)) != 0) ok = false;
  if (fclose(f) != 0) ok = false;
  if (ok && complete && rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok || !complete) {
    remove(temp.c_str());
    if (complete) CmdPrintf("\nError: Writing <%s>!", path.c_str());
    return 2;
  }
  CmdPrintf("\n%s file created <%s>!", kind, name.c_str());
  return 1;
}
