#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

// An HTTP listener on 127.0.0.1 (a port of its own) that answers every request with 404 and
// records whether anything connected, for tests that must prove the network is left alone.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // http://127.0.0.1:PORT, without a final '/'.
    std::string Url() const;
    bool Contacted() const { return m_bContacted.load(); }
    void Forget() { m_bContacted.store(false); }

private:
    void Serve();

    int m_nListener = -1;
    int m_nPort = 0;
    int m_nWake[2] = {-1, -1};
    std::atomic<bool> m_bContacted{false};
    std::thread m_Thread;
};

}  // namespace testsupport
