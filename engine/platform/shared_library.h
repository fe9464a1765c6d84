#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace engine {

/// A system library opened when it is first needed rather than when the program starts, so that
/// a run that never opens a window, a sound device or a network connection (headless) does not
/// load the window system's, the sound system's or the network's libraries. Desktop builds only.
class SharedLibrary {
 public:
  /// Opens the first of `names` (file names the system's loader finds) that loads; false with
  /// `error` naming them and the loader's reason. The library stays loaded until the program
  /// ends: the system's libraries keep threads and exit handlers that must not outlive it.
  bool Open(const std::vector<const char*>& names, std::string& error);
  /// The address of `symbol` in the library (or the libraries it loaded), or null.
  void* Find(const char* symbol) const;
  /// Sets `out` to the function `symbol`; false with `error` naming it and the library when the
  /// library has none.
  template <typename Function>
  bool Find(const char* symbol, Function*& out, std::string& error) const {
    out = reinterpret_cast<Function*>(Find(symbol));
    if (!out) error = name_ + " has no " + symbol;
    return out != nullptr;
  }

 private:
  void* handle_ = nullptr;
  std::string name_;
};

/// A table of a library's functions (a struct of function pointers), filled from the library
/// the first time it is asked for.
template <typename Table>
class LibraryFunctions {
 public:
  /// Fills `table` from the opened library; false with `error` for a function it lacks.
  using Resolver = bool (*)(const SharedLibrary& library, Table& table, std::string& error);

  LibraryFunctions(std::vector<const char*> names, Resolver resolve)
      : names_(std::move(names)), resolve_(resolve) {}

  /// Opens the library and fills the table, once; false with `error` (the same one each time
  /// after a failure) when the library is missing or lacks a function.
  bool Load(std::string& error) {
    if (!tried_) {
      tried_ = true;
      loaded_ = library_.Open(names_, failure_) && resolve_(library_, table_, failure_);
    }
    if (!loaded_) error = failure_;
    return loaded_;
  }

  /// The table. Whoever starts using the library calls Load first and answers its failure;
  /// being here with no library is a mistake in the program, which stops it with the reason.
  const Table& Get() {
    std::string error;
    if (!Load(error)) {
      std::fprintf(stderr, "overheat: %s\n", error.c_str());
      std::abort();
    }
    return table_;
  }

 private:
  std::vector<const char*> names_;
  Resolver resolve_;
  SharedLibrary library_;
  Table table_{};
  std::string failure_;
  bool tried_ = false;
  bool loaded_ = false;
};

}  // namespace engine

// Helpers for a list of a library's functions written as X(return type, name, (parameters),
// (arguments)): a table member per function, and its lookup.
#define OVERHEAT_FUNCTION_POINTER(ret, name, params, args) decltype(&::name) name = nullptr;
#define OVERHEAT_FIND_FUNCTION(ret, name, params, args) library.Find(#name, table.name, error)&&
