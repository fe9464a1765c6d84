// The OpenAL functions the program calls, loaded with OpenAL Soft on first use. Each is defined
// here under its own name and passes the call on, so that the code using OpenAL reads as usual.
#include "engine/audio/openal/openal_library.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/platform/shared_library.h"

// Each entry gives the return type, name, parameters and the arguments to pass on. The list is
// expanded three times, for the table, the lookup and the forwarding functions, so a new OpenAL
// function needs only an entry here. The parentheses keep the commas of a parameter list inside
// one macro argument, and the arguments must follow the order of the parameters.
#define OVERHEAT_OPENAL_FUNCTIONS(X)                                                       \
  X(void, alBufferData,                                                                    \
    (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency),   \
    (buffer, format, data, size, frequency))                                               \
  X(void, alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers))               \
  X(void, alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources))               \
  X(void, alGenBuffers, (ALsizei n, ALuint * buffers), (n, buffers))                       \
  X(void, alGenSources, (ALsizei n, ALuint * sources), (n, sources))                       \
  X(ALenum, alGetError, (void), ())                                                        \
  X(void, alSource3f, (ALuint source, ALenum param, ALfloat x, ALfloat y, ALfloat z),      \
    (source, param, x, y, z))                                                              \
  X(void, alSourcePlay, (ALuint source), (source))                                         \
  X(void, alSourceStop, (ALuint source), (source))                                         \
  X(void, alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value)) \
  X(void, alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value))   \
  X(ALCboolean, alcCloseDevice, (ALCdevice * device), (device))                            \
  X(ALCcontext*, alcCreateContext, (ALCdevice * device, const ALCint* attributes),         \
    (device, attributes))                                                                  \
  X(void, alcDestroyContext, (ALCcontext * context), (context))                            \
  X(const ALCchar*, alcGetString, (ALCdevice * device, ALCenum param), (device, param))    \
  X(ALCboolean, alcMakeContextCurrent, (ALCcontext * context), (context))                  \
  X(ALCdevice*, alcOpenDevice, (const ALCchar* name), (name))

namespace engine {
namespace {
// Has a field for each entry, under the function's own name, which the forwarding functions rely
// on.
struct OpenAlFunctions {
  OVERHEAT_OPENAL_FUNCTIONS(OVERHEAT_FUNCTION_POINTER)
};

bool Resolve(const SharedLibrary& library, OpenAlFunctions& table, std::string& error) {
  // The expanded entries run on into the closing `true`, so the last entry needs no form of its
  // own.
  return OVERHEAT_OPENAL_FUNCTIONS(OVERHEAT_FIND_FUNCTION) true;
}

LibraryFunctions<OpenAlFunctions>& OpenAl() {
  // Made on the first call and only once, even when several threads come here together.
  static LibraryFunctions<OpenAlFunctions> openAl({"libopenal.so.1", "libopenal.so"}, &Resolve);
  return openAl;
}
}  // namespace

bool LoadOpenAl(std::string& error) { return OpenAl().Load(error); }

}  // namespace engine

// For alSourcePlay this gives a function that takes `source` and returns
// engine::OpenAl().Get().alSourcePlay(source). C++ allows such a return in a void function too, so
// one form serves all entries.
#define OVERHEAT_FORWARD(ret, name, params, args) \
  ret name params { return engine::OpenAl().Get().name args; }
extern "C" {
// C linkage gives these functions the plain names that the AL headers declare, so calls elsewhere
// in the program link to them.
OVERHEAT_OPENAL_FUNCTIONS(OVERHEAT_FORWARD)
}
