/*
 * Runs the built program through a shell and hands tests its merged output and exit status.
 */
#include "tests/support/program_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine::test {

ProgramRun RunOverheat(const std::string& args, const std::string& environment) {
  const std::string cmd =
      environment + " " + std::string(OVERHEAT_BINARY_DIR) + "/overheat " + args + " 2>&1";
  ProgramRun run;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return run;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) run.output.append(buf.data(), n);
  // Output is drained to end of file first, since closing the pipe early could kill a
  // still-writing child with SIGPIPE.
  const int status = pclose(p);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace engine::test
