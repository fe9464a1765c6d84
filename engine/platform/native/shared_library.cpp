#include "engine/platform/shared_library.h"

#include <dlfcn.h>

namespace engine {

bool SharedLibrary::Open(const std::vector<const char*>& names, std::string& error) {
  std::string tried;
  for (const char* name : names) {
    // Local: the library's names stay out of the way of every other library's.
    if (void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
      handle_ = handle;
      name_ = name;
      return true;
    }
    const char* why = dlerror();
    tried += std::string(tried.empty() ? "" : "; ") + (why ? why : name);
  }
  error = "cannot load " + tried;
  return false;
}

void* SharedLibrary::Find(const char* symbol) const {
  return handle_ ? dlsym(handle_, symbol) : nullptr;
}

}  // namespace engine
