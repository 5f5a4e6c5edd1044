#pragma once

#include <gmock/gmock.h>

#include "client/net/async/promise.h"
#include "client/net/http/uri.h"
#include "tests/support/base/manual_clock.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::test {

/// An engine, a manual clock and an empty log with every level on. It fails a test whose log shows `Token`.
class NetFixture : public testing::Test {
protected:
    static inline const std::string Token = "s3cr3t";

    NetFixture();
    ~NetFixture() override;

    /// Runs frames while the network works, with the clock moving by `perFrame`. Throws after too long a real time.
    void StepUntil(const std::function<bool()>& condition, TimeSpan perFrame = {});
    void Finish(const Promise<>& promise, TimeSpan perFrame = {});
    /// Finishes the promise, and describes its failure; empty after success.
    std::string FailureIn(const Promise<>& promise, TimeSpan perFrame = {});

    ManualClock clock_;
    TestEngine engine_;
};

/// A running peer.py, which shares no code with the client. Its addresses carry the token.
class Peer {
public:
    /// With `secure`, it also makes certificates and serves TLS with each.
    explicit Peer(bool secure = false);
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    ~Peer();

    /// `server` is "http" or "ws", or "https" or "wss" followed by "-" and the name of a certificate.
    Uri Address(const std::string& server, const std::string& path) const;
    std::string TrustedRootFile() const { return folder_ / "root.pem"; }

private:
    ScratchFolder folder_;
    int process_ = 0;
    int pipe_ = -1;
    std::map<std::string, int> ports_;
};

}  // namespace scorvex::test
