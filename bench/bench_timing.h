// The timing the benchmarks print their figures from.
//
// A ratio is measured in rounds: every round runs the subject and its baselines once each, one
// after the other in a fixed order (ABAB...), on the same warm data, so that a change in the
// machine's load falls on both sides of the ratio alike. The figure is the median of the
// rounds' own ratios, printed with the lowest and highest of them and the subject's median
// time. One untimed round goes first to warm caches and files; the number of timed rounds is
// at least 9, more for quick steps, and QVB_BENCH_ROUNDS sets it outright, one pass a round
// (for a profiler run).
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// One step of a round: runs once and returns the seconds it took, or a negative figure when
// it failed (a program that could not be started, for one).
using Step = std::function<double()>;

// The seconds one call of f takes.
inline double SecondsOf(const std::function<void()>& f) {
  const auto a = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// The processor seconds one call of f takes in this process (user and system): time in which
// other programs held the processor does not count.
inline double ProcessorSecondsOf(const std::function<void()>& f) {
  timespec a, b;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
  f();
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
  return double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) * 1e-9;
}

// A step timing f by the wall clock; prepare, when given, runs first and untimed (a fresh
// scene, say).
inline Step Timed(std::function<void()> f, std::function<void()> prepare = nullptr) {
  return [f = std::move(f), prepare = std::move(prepare)] {
    if (prepare) prepare();
    return SecondsOf(f);
  };
}

// A step timing f by this process's processor time: for work done in memory here alone, where
// it equals the wall time on a quiet machine and holds still on a busy one. Work that waits for
// a disk, a server or another program takes Timed.
inline Step ProcessorTimed(std::function<void()> f) {
  return [f = std::move(f)] { return ProcessorSecondsOf(f); };
}

// A step running a program (args, no shell) in dir with its output discarded.
inline Step Program(std::vector<std::string> args, std::string dir) {
  return [args = std::move(args), dir = std::move(dir)]() mutable {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto a = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) return -1.0;
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1), dup2(null, 2);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
  };
}

inline double MedianOf(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A ratio over the rounds: their median, lowest and highest, and the subject's median time.
// All are -1 when a step failed.
struct Ratio {
  double median = -1, low = -1, high = -1;
  double subjectSeconds = -1;
  int rounds = 0;
};

// The seconds of every step in every timed round.
class Rounds {
 public:
  explicit Rounds(size_t steps) : times_(steps) {}

  bool failed = false;

  size_t count() const { return times_.empty() ? 0 : times_[0].size(); }
  void Add(size_t step, double seconds) { times_[step].push_back(seconds); }

  // The median seconds of one step.
  double Median(size_t step) const { return failed ? -1 : MedianOf(times_[step]); }

  // over / under, round by round; the subject is the step measured, over unless named (a peer
  // over our own, for one).
  Ratio RatioOf(size_t over, size_t under, int subject = -1) const {
    Ratio r;
    if (failed || count() == 0) return r;
    std::vector<double> q;
    for (size_t i = 0; i < count(); ++i) q.push_back(times_[over][i] / times_[under][i]);
    std::sort(q.begin(), q.end());
    r.median = q[q.size() / 2];
    r.low = q.front();
    r.high = q.back();
    r.subjectSeconds = Median(subject < 0 ? over : static_cast<size_t>(subject));
    r.rounds = static_cast<int>(q.size());
    return r;
  }

 private:
  std::vector<std::vector<double>> times_;
};

// How many times a round runs its steps, each step's time in the round being the fastest of
// them: a quick step is easily cut by another program taking the processor, and the longer
// side of a ratio more often than the shorter, which would bend the ratio with the load.
inline int RepeatsFor(double warmUpSeconds) {
  return warmUpSeconds < 0.25 ? 3 : 1;
}

// Timed rounds enough to fill about budgetSeconds, judged by the warm-up round; odd, so that
// the median is one of them.
inline int RoundsFor(double roundSeconds, int minRounds, double budgetSeconds) {
  if (const char* e = getenv("QVB_BENCH_ROUNDS")) return std::max(1, atoi(e));
  constexpr int kMaxRounds = 51;
  int n = minRounds;
  if (roundSeconds > 0) n = std::max(n, static_cast<int>(budgetSeconds / roundSeconds));
  n = std::min(n, std::max(minRounds, kMaxRounds));
  return n % 2 ? n : n + 1;
}

// Runs the steps in rounds, each round every step in the order given (a few times over for
// quick steps).
inline Rounds Interleave(const std::vector<Step>& steps, int minRounds = 9,
                         double budgetSeconds = 2.0) {
  Rounds rounds(steps.size());
  double warmUp = 0;
  for (const Step& s : steps) {
    const double t = s();
    if (t < 0) {
      rounds.failed = true;
      return rounds;
    }
    warmUp += t;
  }
  const int repeats = getenv("QVB_BENCH_ROUNDS") ? 1 : RepeatsFor(warmUp);
  const int n = RoundsFor(warmUp * repeats, minRounds, budgetSeconds);
  std::vector<double> fastest(steps.size());
  for (int i = 0; i < n; ++i) {
    for (int r = 0; r < repeats; ++r)
      for (size_t k = 0; k < steps.size(); ++k) {
        const double t = steps[k]();
        if (t < 0) {
          rounds.failed = true;
          return rounds;
        }
        fastest[k] = r == 0 ? t : std::min(fastest[k], t);
      }
    for (size_t k = 0; k < steps.size(); ++k) rounds.Add(k, fastest[k]);
  }
  return rounds;
}

// What follows a printed ratio: "(median of 9 pairs; low L, high H; subject M ms)".
inline std::string Spread(const Ratio& r) {
  if (r.rounds == 0) return "(not measured: a step failed)";
  const double ms = r.subjectSeconds * 1e3;
  char text[128];
  snprintf(text, sizeof text, "(median of %d pairs; low %.2f, high %.2f; subject %.*f ms)",
           r.rounds, r.low, r.high, ms < 10 ? 2 : 1, ms);
  return text;
}

}  // namespace bench
