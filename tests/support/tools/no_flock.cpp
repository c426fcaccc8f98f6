// flock as a file system that keeps no locks answers it (some network shares): every call is
// refused with the error number that FILARION_FLOCK_ERRNO names, ENOLCK when it names none. Loaded
// into a process of its own through LD_PRELOAD.
#include <cerrno>
#include <cstdlib>
#include <sys/file.h>

extern "C" int flock(int /*fd*/, int /*operation*/)
{
    const char* named = std::getenv("FILARION_FLOCK_ERRNO");
    const int error = named && *named ? std::atoi(named) : 0;
    errno = error > 0 ? error : ENOLCK;
    return -1;
}
