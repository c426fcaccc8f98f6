// The connections a thread makes while a request of the printing system runs on it, the library's
// own included. The printing system library makes a connection anew by itself inside a request
// (after an answer that closed the connection, a refused request or an authentication), with a
// wait of its own (30 s) and no handle for the caller to end it early: the socket it connects is
// told to the watcher of the thread, which can shut it when the request's limit passes or the
// program closes. Connections of other threads, and those made while no watcher is set, go
// untouched.
#pragma once

namespace report {

class ConnectWatcher {
public:
    // A TCP connection is about to be made on this thread: false refuses it (the request has
    // ended; the connect fails as timed out).
    virtual bool MayConnect() = 0;
    // A TCP connection was begun on `fd` (made, or still being made). The descriptor stays the
    // caller's: it may close it at any time.
    virtual void Connecting(int fd) = 0;

protected:
    ~ConnectWatcher() = default;
};

// Sets the watcher of the connections the calling thread makes from here on; null ends the watch.
void WatchConnections(ConnectWatcher* watcher);

} // namespace report
