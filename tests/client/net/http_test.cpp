/*
 * Checks the client's web addresses, its HTTP requests and the certificates it accepts. The tests
 * other than the address one talk to a local test peer, whose path selects the kind of answer.
 * Outcome folds a request into one string, either the body or the failure, so a table of paths and
 * expected texts can cover successes and refusals alike.
 */
#include "client/net/channel/message_channel.h"
#include "client/net/http/http_client.h"
#include "client/net/logging/memory_logs.h"
#include "tests/client/net/net_fixture.h"

namespace scorvex {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// A reference replaces the base from the first part it names: "c/d" takes the place of the last
// segment b, "?t=1" keeps the path, and extra ".." steps stop at the root. Line breaks are
// escaped, so they cannot end up in a request line.
TEST(Addresses, ResolveAgainstABase) {
    const Uri base = "HTTP://Host:81/a/b?q";
    const std::pair<const char*, const char*> cases[] = {
        {"", "http://host:81/a/b?q"},
        {"c/d?x=a:b", "http://host:81/a/c/d?x=a:b"},
        {"?t=1", "http://host:81/a/b?t=1"},
        {"#/issue/1", "http://host:81/a/b?q#/issue/1"},
        {"/c/./d/..", "http://host:81/c/"},
        {"../../../c", "http://host:81/c"},
        {"//[::1]:2", "http://[::1]:2/"},
        {"wss://other", "wss://other/"},
        {"c d\r\ne", "http://host:81/a/c%20d%0D%0Ae"},
    };
    for (const auto& [reference, expected] : cases) EXPECT_EQ(base.Resolve(reference).ToString(), expected);
    // In turn: no host, a port above 65535, a space in the host, and a user name before the host.
    for (const auto* bad : {"http://", "http://a:70000/", "http://a b/", "http://me@host/"}) {
        EXPECT_THROW(Uri{bad}, FormatException) << bad;
    }
}

class Http : public test::NetFixture {
protected:
    /// The body, or else the failure.
    std::string Outcome(const Promise<ResponseStream>& request) {
        // An empty failure means success, and only then may GetResult be read without throwing.
        const auto failure = FailureIn(request);
        return failure.empty() ? std::string(ByteView(request.GetResult().Body).AsText()) : failure;
    }
    std::string Get(const Uri& address) { return Outcome(client_.DownloadAsStream(address)); }

    HttpClient client_;
};

TEST_F(Http, SendsMergedHeadersAndTheBody) {
    const test::Peer peer;
    // A relative address cannot be sent while no BaseAddress is set.
    EXPECT_THROW(client_.DownloadAsStream("status"), InvalidOperationException);
    client_.BaseAddress = peer.Address("http", "api/");
    client_.DefaultHeaders = {{"Accept", "default"}, {"X-Default", "kept"}};
    // Each entry tests one rule. Names match whatever their case, so "accept" replaces the
    // default. Content-Length comes from the body, 2 for "hi" and not 99. An empty value is left
    // out, and a value with a line break is refused whole and logged without its text.
    const HttpHeaders headers{
        {"accept", "own"}, {"Content-Length", "99"}, {"X-Empty", ""}, {"X-Auth-Token", Token + "\r\nX-Forged: 1"}};

    EXPECT_THAT(Outcome(client_.UploadAsStream("server/status?a=b", {'h', 'i'}, headers)),
                AllOf(StartsWith("POST /api/server/status?a=b HTTP/1.1"), HasSubstr(": own\n"),
                      Not(HasSubstr("default")), HasSubstr("X-Default: kept"), HasSubstr("Content-Length: 2\n"),
                      Not(HasSubstr("X-Empty")), Not(HasSubstr("X-Forged")), EndsWith("hi")));
    EXPECT_THAT(MemoryLogs::Contents(), HasSubstr("Failed to set 'X-Auth-Token' header to '***'."));
}

TEST_F(Http, ReadsOrRefusesEachKindOfResponse) {
    const test::Peer peer;
    // Encodings are undone one after another and their names are matched in any case. A 404 or a
    // body cut short surfaces as status 500, with the real cause as the inner exception. The size
    // limit is 10 * 1024 * 1024 = 10485760 bytes, and a separate limit applies to the data after
    // unpacking.
    const std::pair<const char*, const char*> cases[] = {
        {"chunked", "text"},
        {"coded/gzip,identity", "text"},
        {"coded/gzip,gzip", "text"},
        {"coded/deflate", "text"},
        {"coded/DEFLATE", "text"},
        {"status/204", ""},
        {"coded/br", "WebException: Unable to read request in 'br' encoding"},
        {"status/302", "WebException: Server returned status code 302[Found]."},
        {"status/404",
         "WebException: Server returned status code 500[InternalServerError]. ---> IOException: HTTP 404 NotFound"},
        {"short",
         "WebException: Server returned status code 500[InternalServerError]. ---> IOException: partial message"},
        {"size/10485761", "InvalidOperationException: Response body is too big 10485761 bytes (max: 10485760 bytes)"},
        {"bomb", "InvalidDataException: The gzip data holds more than 134217728 bytes."},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(Get(peer.Address("http", path)), expected) << path;
    // Exactly the limit still passes; the table above has the case one byte over.
    EXPECT_EQ(Get(peer.Address("http", "size/10485760")).size(), 10485760u);
    // Nobody listens there: no status came back, so none is named.
    EXPECT_THAT(Get(Uri("http://127.0.0.1:1/api/server/status")),
                AllOf(StartsWith("WebException: No response from the server: "), Not(HasSubstr("500"))));
    // This body has no end, so the limit has to act while the data is still coming in.
    EXPECT_THAT(FailureIn(client_.Post(peer.Address("http", "endless"), {})), HasSubstr("too big"));
}

// A timeout of 1.5 seconds acts as 2: the request is still open after 1.9 seconds and ends at 2.0.
TEST_F(Http, TimesOutAfterWholeSeconds) {
    const test::Peer peer;
    client_.Timeout = TimeSpan::FromSeconds(1.5);
    const auto request = client_.Post(peer.Address("http", "stall"), {});
    // Lets the request get under way before the clock moves.
    engine_.Step();
    clock_.Advance(TimeSpan::FromSeconds(1.9));
    engine_.Step(3);
    EXPECT_FALSE(request.IsCompleted());
    clock_.Advance(TimeSpan::FromSeconds(0.1));
    engine_.Step(2);
    // Post delivers the timeout as an ordinary response with status 500, not as a failed promise.
    EXPECT_EQ(request.GetResult().StatusCode, 500);
    EXPECT_EQ(request.GetResult().StatusDescription, "Request timeout");
}

// The roots are read once in a process, so this is the only test that may use TLS.
TEST_F(Http, TrustsOnlyASignedCertificateForTheRightHost) {
    const test::Peer peer(true);
    // Must come before the first TLS connection, since later changes to the roots would not be
    // read.
    setenv("SSL_CERT_FILE", peer.TrustedRootFile().c_str(), 1);
    // Swaps the IP address for the host name and keeps the port, so the same certificate is
    // checked against both. The good one has to cover each of them.
    const auto byName = [](const Uri& address) { return Uri(Replace(address.ToString(), "127.0.0.1", "localhost")); };
    EXPECT_EQ(Get(peer.Address("https-good", "chunked")), "text");
    EXPECT_EQ(Get(byName(peer.Address("https-good", "chunked"))), "text");
    EXPECT_THAT(Get(byName(peer.Address("https-misnamed", "chunked"))), HasSubstr("hostname mismatch"));

    // The WebSocket channel has to refuse the same certificates for the same reasons as the HTTP
    // client.
    MessageChannel channel;
    for (const auto& [name, reason] : {std::pair("selfsigned", "self-signed"), {"misnamed", "IP address mismatch"}}) {
        EXPECT_THAT(Get(peer.Address(Format("https-{0}", name), "chunked")), HasSubstr(reason));
        EXPECT_THAT(
            FailureIn(channel.Connect(peer.Address(Format("wss-{0}", name), ""), ConnectionTransport::WebSockets, {})),
            HasSubstr(reason));
    }
    channel.Connect(peer.Address("wss-good", ""), ConnectionTransport::WebSockets, {});
    StepUntil([&] { return channel.IsActive(); });
}

}  // namespace
}  // namespace scorvex
