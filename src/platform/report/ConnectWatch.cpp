// The C library's connect, taken over for the program: a function of that name defined in the
// program is the one every shared library calls (the printing system library included). It hands
// each call to the next definition (the C library's), telling the calling thread's watcher of a
// TCP connection begun, if the thread has one. A thread without a watcher pays a thread-local read.
#include "platform/report/ConnectWatch.h"
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <cerrno>

namespace report {

namespace {
thread_local ConnectWatcher* tWatcher = nullptr;
}

void WatchConnections(ConnectWatcher* watcher) { tWatcher = watcher; }

namespace {

using ConnectCall = int (*)(int, const sockaddr*, socklen_t);

ConnectCall NextConnect()
{
    static const ConnectCall next = reinterpret_cast<ConnectCall>(::dlsym(RTLD_NEXT, "connect"));
    return next;
}

bool IsTcp(int fd, const sockaddr* address, socklen_t length)
{
    if (!address || length < sizeof(sa_family_t) || (address->sa_family != AF_INET && address->sa_family != AF_INET6))
        return false;
    int type = 0;
    socklen_t size = sizeof type;
    return ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0 && type == SOCK_STREAM;
}

} // namespace

} // namespace report

extern "C" __attribute__((visibility("default"))) int connect(int fd, const sockaddr* address, socklen_t length)
{
    const report::ConnectCall next = report::NextConnect();
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    report::ConnectWatcher* const watcher = report::tWatcher;
    if (!watcher || !report::IsTcp(fd, address, length))
        return next(fd, address, length);
    if (!watcher->MayConnect()) {
        errno = ETIMEDOUT;
        return -1;
    }
    const int result = next(fd, address, length);
    const int error = errno;
    // Made at once, or going on by itself (a socket that does not block, or a call interrupted).
    if (result == 0 || error == EINPROGRESS || error == EINTR)
        watcher->Connecting(fd);
    errno = error;
    return result;
}
