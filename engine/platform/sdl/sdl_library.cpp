// The SDL functions the program calls, loaded with SDL itself on first use. Each is defined here
// under its own name and passes the call on, so that the code using SDL reads as usual.
#include "engine/platform/sdl/sdl_library.h"

#include <SDL.h>

#include "engine/platform/shared_library.h"

// One list drives three expansions: the table's members, their lookup and the forwarding
// functions, so an SDL call is added with a single X entry. Each entry gives return type, name,
// parameters and arguments; the brackets keep a parameter list's commas inside one macro argument.
// Types must match SDL.h, whose declarations are also in sight, or the definitions conflict.
#define OVERHEAT_SDL_FUNCTIONS(X)                                                                 \
  X(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags), \
    (title, x, y, w, h, flags))                                                                   \
  X(void, SDL_Delay, (Uint32 ms), (ms))                                                           \
  X(void, SDL_DestroyWindow, (SDL_Window * window), (window))                                     \
  X(void, SDL_DisableScreenSaver, (void), ())                                                     \
  X(void, SDL_EnableScreenSaver, (void), ())                                                      \
  X(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))                         \
  X(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))                               \
  X(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))          \
  X(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))     \
  X(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))                        \
  X(int, SDL_GL_SetSwapInterval, (int interval), (interval))                                      \
  X(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))                                     \
  X(const char*, SDL_GetError, (void), ())                                                        \
  X(int, SDL_GetNumTouchDevices, (void), ())                                                      \
  X(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))               \
  X(void, SDL_HapticClose, (SDL_Haptic * haptic), (haptic))                                       \
  X(SDL_Haptic*, SDL_HapticOpen, (int index), (index))                                            \
  X(int, SDL_HapticRumbleInit, (SDL_Haptic * haptic), (haptic))                                   \
  X(int, SDL_HapticRumblePlay, (SDL_Haptic * haptic, float strength, Uint32 length),              \
    (haptic, strength, length))                                                                   \
  X(int, SDL_HapticRumbleSupported, (SDL_Haptic * haptic), (haptic))                              \
  X(int, SDL_InitSubSystem, (Uint32 flags), (flags))                                              \
  X(int, SDL_NumHaptics, (void), ())                                                              \
  X(int, SDL_PollEvent, (SDL_Event * event), (event))                                             \
  X(void, SDL_QuitSubSystem, (Uint32 flags), (flags))                                             \
  X(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))                  \
  X(int, SDL_WaitEvent, (SDL_Event * event), (event))                                             \
  X(char*, SDL_getenv, (const char* name), (name))

namespace engine {
namespace {
// Members bear the SDL names themselves; struct scope keeps them apart from the global functions.
struct SdlFunctions {
  OVERHEAT_SDL_FUNCTIONS(OVERHEAT_FUNCTION_POINTER)
};

bool Resolve(const SharedLibrary& library, SdlFunctions& table, std::string& error) {
  // The entries expand into one unfinished expression, which the last `true` completes. The macro
  // is handed only the entry's four parts, so it can reach `library`, `table` and `error` by name
  // alone: renaming a parameter may break it.
  return OVERHEAT_SDL_FUNCTIONS(OVERHEAT_FIND_FUNCTION) true;
}

// A function-local static is built at the first call, and once even if threads race, so nothing
// depends on the order in which other statics start.
LibraryFunctions<SdlFunctions>& Sdl() {
  // The versioned name comes first because SharedLibrary::Open keeps the first that loads; the
  // plain one is usually present only with development packages.
  static LibraryFunctions<SdlFunctions> sdl({"libSDL2-2.0.so.0", "libSDL2.so"}, &Resolve);
  return sdl;
}
}  // namespace

// Works on the same object the forwarders read through Get().
bool LoadSdl(std::string& error) { return Sdl().Load(error); }

}  // namespace engine

// SDL_Delay, for example, becomes `void SDL_Delay(Uint32 ms) { return
// engine::Sdl().Get().SDL_Delay(ms); }`. C++ lets a void function return a void call, so one form
// serves every entry.
#define OVERHEAT_FORWARD(ret, name, params, args) \
  ret name params { return engine::Sdl().Get().name args; }
extern "C" {
// Defined at global scope with C linkage, as SDL.h declares them, so callers in other sources link
// to these.
OVERHEAT_SDL_FUNCTIONS(OVERHEAT_FORWARD)
}
