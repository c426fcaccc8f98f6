// The connections a thread makes while a request of the printing system runs on it, the library's
// own included. The printing system library makes a connection anew by itself inside a request
// (after an answer that closed the connection, a refused request or an authentication), with a
// wait of its own (30 s) and no handle for the caller to end it early: the socket it connects is
// told to the watcher of the thread, which can shut it when the request's limit passes or the
// program closes. The bytes the library receives and hands over on the thread are told too, so
// that the watcher sees a request move on any transport. Connections of other threads, and those
// made while no watcher is set, go untouched.
#pragma once

namespace report {

class ConnectWatcher {
public:
    // A connection (TCP, or to a socket file) is about to be made on this thread: false refuses
    // it (the request has ended; the connect fails as timed out).
    virtual bool MayConnect() = 0;
    // A connection was begun on `fd` (made, or still being made). The descriptor stays the
    // caller's: it may close it at any time.
    virtual void Connecting(int fd) = 0;
    // The library received or handed over `bytes` on this thread, on any connection and transport
    // (a TCP connection, a socket file). Called for every such call: it must be cheap.
    virtual void Transferred(long long bytes) = 0;

protected:
    ~ConnectWatcher() = default;
};

// Sets the watcher of the connections the calling thread makes from here on; null ends the watch.
void WatchConnections(ConnectWatcher* watcher);

} // namespace report
