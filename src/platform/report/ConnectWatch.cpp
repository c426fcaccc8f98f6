// The C library's connect, recv and send, taken over for the program: a function of that name
// defined in the program is the one every shared library calls (the printing system library
// included). Each hands its call to the next definition (the C library's), telling the calling
// thread's watcher, if the thread has one, of a connection begun (TCP, or to a socket file) and of
// the bytes that moved. A thread without a watcher pays a thread-local read.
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

using ReceiveCall = ssize_t (*)(int, void*, size_t, int);
using SendCall = ssize_t (*)(int, const void*, size_t, int);

ReceiveCall NextReceive()
{
    static const ReceiveCall next = reinterpret_cast<ReceiveCall>(::dlsym(RTLD_NEXT, "recv"));
    return next;
}

SendCall NextSend()
{
    static const SendCall next = reinterpret_cast<SendCall>(::dlsym(RTLD_NEXT, "send"));
    return next;
}

// A stream connection to a server: TCP, or a socket file.
bool IsStream(int fd, const sockaddr* address, socklen_t length)
{
    if (!address || length < sizeof(sa_family_t)
        || (address->sa_family != AF_INET && address->sa_family != AF_INET6 && address->sa_family != AF_UNIX))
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
    if (!watcher || !report::IsStream(fd, address, length))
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

extern "C" __attribute__((visibility("default"))) ssize_t recv(int fd, void* buffer, size_t length, int flags)
{
    const report::ReceiveCall next = report::NextReceive();
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    const ssize_t result = next(fd, buffer, length, flags);
    if (result > 0 && !(flags & MSG_PEEK))
        if (report::ConnectWatcher* const watcher = report::tWatcher) {
            const int error = errno;
            watcher->Transferred(result);
            errno = error;
        }
    return result;
}

extern "C" __attribute__((visibility("default"))) ssize_t send(int fd, const void* buffer, size_t length, int flags)
{
    const report::SendCall next = report::NextSend();
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    const ssize_t result = next(fd, buffer, length, flags);
    if (result > 0)
        if (report::ConnectWatcher* const watcher = report::tWatcher) {
            const int error = errno;
            watcher->Transferred(result);
            errno = error;
        }
    return result;
}
