// The connections a thread makes while it is watched are told to its watcher, those the printing
// system library makes by itself included; other threads' connections, and the thread's own once
// the watch ends, go through untouched. A watcher that refuses ends the connection before it is
// made.
#include "platform/report/ConnectWatch.h"
#include <arpa/inet.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <thread>
#include <vector>

using namespace report;

namespace {

class Recorder final : public ConnectWatcher {
public:
    bool MayConnect() override { return allow; }
    void Connecting(int fd) override { seen.push_back(fd); }
    void Transferred(long long bytes) override { transferred += bytes; }
    bool allow = true;
    std::vector<int> seen;
    long long transferred = 0;
};

// A listener on 127.0.0.1 that takes no connection: the kernel completes them into its backlog.
class Listener {
public:
    Listener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        address_.sin_family = AF_INET;
        address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address_;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address_), size) != 0 || ::listen(fd_, 16) != 0
            || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &size) != 0)
            ADD_FAILURE() << "no listener";
    }
    ~Listener() { ::close(fd_); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    int Port() const { return ntohs(address_.sin_port); }
    // A connection made with the plain call on a new socket: its descriptor, or -1.
    int Connect() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

private:
    int fd_ = -1;
    sockaddr_in address_{};
};

TEST(ConnectWatchTest, OnlyTheWatchedThreadsConnectionsAreToldTheLibrarysIncluded)
{
    Listener listener;
    Recorder recorder;
    WatchConnections(&recorder);
    struct EndWatch {
        ~EndWatch() { WatchConnections(nullptr); }
    } endWatch;   // also where an assertion ends the test early

    // The library's own connection is seen, under the descriptor it goes on.
    http_t* http = httpConnect2("127.0.0.1", listener.Port(), nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    ASSERT_NE(http, nullptr);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0], httpGetFd(http));
    httpClose(http);

    // Another thread's connection is not.
    int other = -1;
    std::thread([&] { other = listener.Connect(); }).join();
    EXPECT_GE(other, 0);
    EXPECT_EQ(recorder.seen.size(), 1u);
    ::close(other);

    // A refusing watcher ends the connection before it is made, as timed out.
    recorder.allow = false;
    errno = 0;
    EXPECT_EQ(listener.Connect(), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
    EXPECT_EQ(recorder.seen.size(), 1u);

    // Once the watch ends, the thread's connections go through untouched.
    WatchConnections(nullptr);
    const int after = listener.Connect();
    EXPECT_GE(after, 0);
    EXPECT_EQ(recorder.seen.size(), 1u);
    ::close(after);
}

// The bytes the watched thread sends and receives are told on every transport (a socket file
// here); a look that takes nothing away (a peek) and another thread's bytes are not.
TEST(ConnectWatchTest, TheBytesTheWatchedThreadMovesAreToldOnASocketFileToo)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    Recorder recorder;
    WatchConnections(&recorder);
    struct EndWatch {
        ~EndWatch() { WatchConnections(nullptr); }
    } endWatch;
    char buffer[16];
    EXPECT_EQ(::send(pair[0], "hello", 5, 0), 5);
    EXPECT_EQ(::recv(pair[1], buffer, 2, MSG_PEEK), 2);
    EXPECT_EQ(::recv(pair[1], buffer, sizeof buffer, 0), 5);
    EXPECT_EQ(recorder.transferred, 10);
    std::thread([&] {
        EXPECT_EQ(::send(pair[1], "abc", 3, 0), 3);
        EXPECT_EQ(::recv(pair[0], buffer, sizeof buffer, 0), 3);
    }).join();
    EXPECT_EQ(recorder.transferred, 10);
    ::close(pair[0]);
    ::close(pair[1]);
}

} // namespace
