// The system's GL and desktop libraries (Mesa's software driver, LLVM, D-Bus, the
// instrument library SDL_mixer pulls in) keep a few one-time
// allocations until exit, which LeakSanitizer reports. They are suppressed here by library name, and the
// drivers are kept loaded (RTLD_NODELETE) so their frames still have a name when the report is made; our
// own code stays fully checked.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1\n"
           "leak:libLLVM\n"
           "leak:swrast_dri\n"
           "leak:libGLX_mesa\n"
           "leak:libX11\n"
           "leak:libSDL2\n"
           "leak:libinstpatch\n"
           "leak:libglib\n"
           "leak:libgobject\n";
}

namespace {

struct PinGlDrivers {
    PinGlDrivers() {
        for (const char* lib :
             {"libGLX_mesa.so.0", "libLLVM-15.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
            dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        }
    }
};
const PinGlDrivers kPinGlDrivers;

}  // namespace
