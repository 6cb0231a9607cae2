/*
 * Exports the drawing, renders it in a child process and reads the picture back, so that tests can
 * compare its pixels with what the camera view draws. ExportAndRender writes the scene, RenderPpm
 * runs the ray tracer through RunIn and ReadPpm loads the result. DrawnPixel and UseCameraView
 * work on the shared WorkView, so the view must be set before a point is looked up.
 */
#include "render_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "files/pov_export.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/viewport.h"

int RunIn(const std::string& dir, std::vector<std::string> args, const std::string& logName) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // The child leaves with _exit, which does not flush stdio buffers copied from the parent.
    // Status 127 stands for a failed chdir or exec.
    if (chdir(dir.c_str()) != 0) _exit(127);
    int log = open(logName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) {
      dup2(log, 1);
      dup2(log, 2);
      close(log);
    }
    // These pointers lead into the strings of args, which stay alive until execvp replaces the
    // process. The closing null is how execvp finds the end.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A child killed by a signal has no exit status and counts as -1, like a failed fork or wait.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool RenderPpm(const std::string& dir, const std::string& name, int width, int height, Image* img,
               std::string* log) {
  const int rc = RunIn(
      dir,
      {"povray", "+I" + name + ".pov", "+O" + name + ".ppm", "+FP", "+W" + std::to_string(width),
       "+H" + std::to_string(height), "-D", "-V", "+MV2.2", "+L/usr/share/povray-3.7/include"},
      name + ".log");
  log->clear();
  if (FILE* f = fopen((dir + "/" + name + ".log").c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) log->append(buf, n);
    fclose(f);
  }
  // The log is searched as well as the status, and the picture is read only when both are good.
  return rc == 0 && log->find("Parse Error") == std::string::npos &&
         ReadPpm(dir + "/" + name + ".ppm", img);
}

bool OnPath(const char* program) {
  const char* path = getenv("PATH");
  if (!path) return false;
  std::string p = path;
  size_t at = 0;
  // For "/usr/bin:/bin" the entries start at 0 and 9; the second ends at 13, the length, so at
  // becomes 14 and the loop stops.
  while (at <= p.size()) {
    size_t end = p.find(':', at);
    if (end == std::string::npos) end = p.size();
    std::string f = p.substr(at, end - at) + "/" + program;
    if (access(f.c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

bool ReadPpm(const std::string& path, Image* img) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  int fields[4] = {0, 0, 0, 0};  // magic digit, width, height, maximum
  bool ok = fgetc(f) == 'P';
  // Each number's digit loop also consumes the one byte after it. For "P6 32 24 255" and a
  // newline, that newline is gone when the loop ends, so fread starts exactly at the first sample.
  for (int i = 0; ok && i < 4; ++i) {
    int c = fgetc(f);
    while (c == '#' || c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      if (c == '#')
        while (c != '\n' && c != EOF) c = fgetc(f);
      c = fgetc(f);
    }
    if (c < '0' || c > '9') ok = false;
    while (ok && c >= '0' && c <= '9') {
      fields[i] = fields[i] * 10 + (c - '0');
      c = fgetc(f);
    }
  }
  img->width = fields[1];
  img->height = fields[2];
  ok = ok && fields[0] == 6 && fields[3] == 255 && img->width > 0 && img->height > 0;
  if (ok) {
    img->rgb.resize(size_t(img->width) * size_t(img->height) * 3);
    // A file cut short gives fewer bytes than the header promises and is refused.
    ok = fread(img->rgb.data(), 1, img->rgb.size(), f) == img->rgb.size();
  }
  fclose(f);
  return ok;
}

bool DrawnPixel(const Vector3& p, int* x, int* y) {
  X11_SetWriteMode(kWriteCopy);
  // Repainting the screen in colour 0 first means that a pixel of colour 9 found below comes from
  // this point and not from an earlier call.
  X11_SetColor(0);
  X11_Rectangle(3, 0, 0, HeadlessWidth() - 1, HeadlessHeight() - 1);
  X11_SetColor(9);
  MoveTo3D(&WorkView, &p);
  LineTo3D(&WorkView, &p);
  // Rows are scanned from the top and each from the left, so the first match wins if several
  // pixels are set.
  for (int j = 0; j < HeadlessHeight(); ++j)
    for (int i = 0; i < HeadlessWidth(); ++i)
      if (HeadlessPixel(i, j) == 9) {
        *x = i;
        *y = j;
        return true;
      }
  return false;
}

void UseCameraView(int width, int height) {
  SetViewportRect(&WorkView, 0, 0, width, height);
  // Copies, so that SetCamera is not handed pointers into the view it is changing.
  const Vector3 camera = WorkView.camera, target = WorkView.target;
  SetCamera(&WorkView, &camera, &target);
  SetCameraAngle(&WorkView, WorkView.fov);
  SetViewType(&WorkView, kViewCamera);
}

namespace {
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

bool ExportAndRender(const std::string& dir, const std::string& name, int width, int height,
                     Image* img, std::string* scene, std::string* log) {
  const std::string path = dir + "/" + name + ".pov";
  // A failed export returns before *scene and *log are touched.
  if (WritePovScene(path.c_str()) != 1) return false;
  const bool ok = RenderPpm(dir, name, width, height, img, log);
  *scene = Slurp(path);
  return ok;
}

bool BlueBackground(const Image& img, int x, int y) {
  const unsigned char* p = img.At(x, y);
  // Allows a small rounding margin: (7, 7, 248) still passes, (8, 0, 255) does not.
  return p[0] < 8 && p[1] < 8 && p[2] > 247;
}
