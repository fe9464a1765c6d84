#include "bench/game/child_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace bench {

namespace {

// Resident megabytes of the GL driver's libraries in process `pid`.
double DriverMb(pid_t pid) {
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  std::string line;
  bool driver = false;
  double kb = 0.0;
  while (std::getline(smaps, line)) {
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
        line.find('-') < line.find(' ')) {
      driver = line.find("libLLVM") != std::string::npos ||
               line.find("_dri.so") != std::string::npos ||
               line.find("libgallium") != std::string::npos;
    } else if (driver && line.rfind("Rss:", 0) == 0) {
      kb += std::stod(line.substr(4));
    }
  }
  return kb / 1024.0;
}

// The peak resident megabytes of process `pid` since it started its program (VmHWM); 0 when it
// cannot be read. The exit's resource figures will not do: a child spawned by this process
// starts its count from this process's own peak.
double PeakResidentMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0.0;
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& argv, const std::string& logPath,
                     bool sampleMemory) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);

  ChildResult result;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &files, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return result;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, sampleMemory ? WNOHANG : 0);
    if (done == pid) break;
    if (done < 0) return result;
    result.peakDriverMb = std::max(result.peakDriverMb, DriverMb(pid));
    result.peakRssMb = std::max(result.peakRssMb, PeakResidentMb(pid));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  result.wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.ran = result.status == 0;
  return result;
}

}  // namespace bench
