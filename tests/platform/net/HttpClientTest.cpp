/*
 * Runs the HTTP client against a local server and checks how each kind of ending is sorted into a
 * result: success, an HTTP error that keeps its status and body, or a network error with a
 * message. A test registers canned replies by path, then calls Fetch, which starts a GET, polls
 * the client until the request is done and hands back the result. Tests about concurrency,
 * cancelling, client lifetime and engine frames hold the request handles themselves, because they
 * look at a request before or after its normal end.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/setup/EngineSetUp.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::HttpClient;
using engine::HttpOptions;
using engine::HttpRequestPtr;
using httptest::Raw;
using httptest::Redirect;
using httptest::Respond;
using httptest::Stalled;
using httptest::Trickled;
using httptest::Undeclared;

// Steps polls like frames (about 1 ms apart) until the request is done; false if it never is.
bool RunUntilDone(HttpClient& client, const HttpRequestPtr& request) {
  // IsDone is read right after Poll, so a request that finishes in this round ends the wait
  // without another pause.
  return PollUntil([&] {
    client.Poll();
    return request->IsDone();
  });
}

// Each test gets a new server and client, so no registered path or unfinished request carries over
// to the next one.
class HttpClientTest : public ::testing::Test {
 protected:
  // The result of one GET, polled to its end.
  engine::HttpResult Fetch(const std::string& url, const HttpOptions& options = {}) {
    // The check is EXPECT because ASSERT cannot be used in a function that returns a value. A
    // request that never ends is reported with its address, and the test goes on.
    auto request = client.Get(url, options);
    EXPECT_TRUE(RunUntilDone(client, request)) << url;
    return request->Result();
  }
  // Declared before the client and therefore destroyed after it: requests still open at the end of
  // a test are closed by the client while the server exists.
  httptest::LocalHttpServer server;
  HttpClient client;
};

TEST_F(HttpClientTest, SuccessCarriesStatusAndBody) {
  // The explicit length of 10 counts eight letters, the NUL and 0xFF. Without it the string would
  // end at the NUL, and the test could not show that bodies pass through as raw bytes.
  server.Add("/feed", Respond(200, std::string("spliting\0\xFF", 10)));
  const auto r = Fetch(server.Url("/feed"));
  EXPECT_TRUE(r.Succeeded()) << r.error;
  EXPECT_FALSE(r.networkError);
  EXPECT_FALSE(r.httpError);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, std::string("spliting\0\xFF", 10));
  EXPECT_TRUE(r.error.empty());
  // Fetch has dropped its handle by now, so zero means the finished request has also left the
  // client's own count.
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, ErrorStatusesAreHttpErrorsWithTheirBody) {
  server.Add("/broken", Respond(500, "oops"));
  // "/missing" is never registered, so its 404 is the server's own answer; "/broken" returns a
  // registered 500. Both must keep a body, unlike the network errors below.
  for (auto [path, status] : {std::pair{"/missing", 404}, std::pair{"/broken", 500}}) {
    SCOPED_TRACE(path);
    const auto r = Fetch(server.Url(path));
    EXPECT_TRUE(r.httpError);
    EXPECT_FALSE(r.networkError);
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.error, "HTTP status " + std::to_string(status));
    EXPECT_FALSE(r.body.empty());
  }
}

TEST_F(HttpClientTest, AStalledServerTimesOut) {
  server.Add("/stall", Stalled(5'000));
  HttpOptions options;
  // The timeout has to expire while the server is still stalling, or the request would end in
  // another way.
  options.totalTimeout = std::chrono::milliseconds(150);
  const auto r = Fetch(server.Url("/stall"), options);
  EXPECT_TRUE(r.networkError);
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
  EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpClientTest, BodiesOverTheCapAreNetworkErrors) {
  HttpOptions options;
  options.maxBodyBytes = 1000;
  server.Add("/declared", Respond(200, std::string(5000, 'x')));
  server.Add("/undeclared", Undeclared(std::string(300'000, 'y')));
  // Exactly 1000 bytes against a cap of 1000 must succeed: the cap is the largest accepted size,
  // not the first refused one.
  server.Add("/exact", Undeclared(std::string(1000, 'z')));
  for (const char* path : {"/declared", "/undeclared"}) {
    SCOPED_TRACE(path);
    const auto r = Fetch(server.Url(path), options);
    EXPECT_TRUE(r.networkError);
    EXPECT_NE(r.error.find("over the limit of 1000 bytes"), std::string::npos) << r.error;
    // A body that goes over the cap is dropped whole, so a caller never gets a cut-off piece of
    // it.
    EXPECT_TRUE(r.body.empty());
  }
  const auto exact = Fetch(server.Url("/exact"), options);
  EXPECT_TRUE(exact.Succeeded()) << exact.error;
  EXPECT_EQ(exact.body.size(), 1000u);
}

TEST_F(HttpClientTest, RedirectsFollowHttpOnly) {
  server.Add("/target", Respond(200, "moved here"));
  server.Add("/to-http", Redirect(server.Url("/target")));
  server.Add("/to-file", Redirect("file:///etc/hostname"));
  server.Add("/to-ftp", Redirect("ftp://127.0.0.1/feed"));
  // This path redirects to itself, so the client has to give up by itself and report an error.
  server.Add("/loop", Redirect(server.Url("/loop")));

  const auto followed = Fetch(server.Url("/to-http"));
  EXPECT_TRUE(followed.Succeeded()) << followed.error;
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.body, "moved here");

  for (const char* path : {"/to-file", "/to-ftp", "/loop"}) {
    SCOPED_TRACE(path);
    const auto r = Fetch(server.Url(path));
    EXPECT_TRUE(r.networkError);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.body.empty());
  }
}

TEST_F(HttpClientTest, RedirectsMayChangeHostButNeedALocation) {
  server.Add("/target", Respond(200, "moved here"));
  // Spelling out localhost gives the redirect a host name of its own, while the port still leads
  // to this server.
  server.Add("/cdn", Redirect("http://localhost:" + std::to_string(server.Port()) + "/target"));
  server.Add("/relative", Redirect("/target"));
  server.Add("/nowhere", Respond(302, "see nothing"));
  for (const char* path : {"/cdn", "/relative"}) {
    SCOPED_TRACE(path);
    const auto r = Fetch(server.Url(path));
    EXPECT_TRUE(r.Succeeded()) << r.error;
    EXPECT_EQ(r.body, "moved here");
  }
  const auto r = Fetch(server.Url("/nowhere"));
  // The server did answer, so a 302 with nowhere to go is an HTTP error that keeps its status, not
  // a network error.
  EXPECT_TRUE(r.httpError);
  EXPECT_FALSE(r.Succeeded());
  EXPECT_EQ(r.status, 302);
  EXPECT_EQ(r.error, "HTTP status 302: a redirect without a Location to follow");
}

// A server that keeps the connection alive with a byte now and then is cut off by the low-speed
// limit, long before the total timeout.
TEST_F(HttpClientTest, ATrickleIsCutAsAStall) {
  server.Add("/trickle", Trickled(std::string(400, 'x'), 50));
  HttpOptions options;
  options.lowSpeedBytesPerSecond = 100;
  options.lowSpeedTime = std::chrono::seconds(1);
  options.totalTimeout = std::chrono::seconds(30);
  const auto r = Fetch(server.Url("/trickle"), options);
  EXPECT_TRUE(r.networkError);
  // The message quotes both limits, so a change to the 100 bytes or the 1 second above needs the
  // same change here.
  EXPECT_NE(r.error.find("the transfer stalled: less than 100 bytes a second for 1 s"), std::string::npos)
      << r.error;
  EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpClientTest, RepliesThatAreNotHttpSayWhatWasWrong) {
  // The reply is the raw text the server sends, status line included, and `says` is the part of
  // the error message that must appear.
  struct Case {
    const char* path;
    std::string reply;
    const char* says;
  };
  const Case cases[] = {
      {"/http09", "a body without any status line\n",
       "the server's reply is not HTTP/1.0 or later: it has no status line"},
      {"/huge-header",
       "HTTP/1.1 200 OK\r\nX-Padding: " + std::string(200'000, 'p') + "\r\nContent-Length: 2\r\n\r\nok",
       "the server's response headers are larger than accepted"},
      {"/many-headers",
       "HTTP/1.1 200 OK\r\n" +
           [] {
             // Each line is under 100 bytes, but 5000 of them make about 474,000 bytes. This
             // covers many short headers, where the case before has a single huge one.
             std::string lines;
             for (int i = 0; i < 5000; ++i)
               lines += "X-Line-" + std::to_string(i) + ": " + std::string(80, 'h') + "\r\n";
             return lines;
           }() +
           "Content-Length: 2\r\n\r\nok",
       "the server's response headers are larger than accepted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    server.Add(c.path, Raw(c.reply));
    const auto r = Fetch(server.Url(c.path));
    EXPECT_TRUE(r.networkError);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
}

TEST_F(HttpClientTest, UnreachableAndUnsupportedAddressesAreNetworkErrors) {
  const std::string refused = "http://127.0.0.1:" + std::to_string(httptest::ClosedPort()) + "/feed";
  for (const std::string& url : {refused, std::string("ftp://127.0.0.1/feed"), std::string("gopher://x/"),
                                 std::string(""), std::string("not a url"), std::string("http://a\0b", 10)}) {
    SCOPED_TRACE(url);
    const auto r = Fetch(url);
    EXPECT_TRUE(r.networkError);
    EXPECT_FALSE(r.httpError);
    // No HTTP reply arrived, so there is no status to report and it stays 0.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
  }
}

TEST_F(HttpClientTest, FileAddressesReadShippedFiles) {
  const TempFolder dir("http");
  const std::string bytes("feed\0\x80\xFF", 7);
  std::ofstream(dir / "feed.txt", std::ios::binary) << bytes;

  const auto r = Fetch("file://" + (dir / "feed.txt").string());
  EXPECT_TRUE(r.Succeeded()) << r.error;
  // A file has no HTTP status, so callers must ask Succeeded() and not compare the status with
  // 200.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.body, bytes);

  const auto missing = Fetch("file://" + (dir / "none.txt").string());
  EXPECT_TRUE(missing.networkError);
}

TEST_F(HttpClientTest, ManyRequestsRunTogether) {
  std::vector<HttpRequestPtr> requests;
  for (int i = 0; i < 16; ++i) {
    server.Add("/item" + std::to_string(i), Respond(200, "body " + std::to_string(i)));
    requests.push_back(client.Get(server.Url("/item" + std::to_string(i))));
  }
  // The result of the wait is not checked here; the ASSERT on each request below catches one that
  // never finished.
  PollUntil([&] {
    client.Poll();
    return client.InFlight() == 0;
  });
  for (int i = 0; i < 16; ++i) {
    ASSERT_TRUE(requests[i]->IsDone());
    // Every body carries its own number, so replies handed to the wrong request would show.
    EXPECT_EQ(requests[i]->Result().body, "body " + std::to_string(i));
  }
}

TEST_F(HttpClientTest, CancelledAndReleasedRequestsLeaveTheClient) {
  server.Add("/stall", Stalled(10'000));
  auto cancelled = client.Get(server.Url("/stall"));
  auto released = client.Get(server.Url("/stall"));
  // A few polls let both requests get under way, so that they are dropped in mid-transfer.
  for (int i = 0; i < 5; ++i) client.Poll();
  cancelled->Cancel();
  // Cancel takes effect at once: the request is done before the client is polled again.
  EXPECT_TRUE(cancelled->IsDone());
  EXPECT_TRUE(cancelled->Result().networkError);
  EXPECT_EQ(cancelled->Result().error, "cancelled");
  // Letting go of the handle is the other way to abandon a request; after the next poll the client
  // must not count it.
  released.reset();
  client.Poll();
  EXPECT_EQ(client.InFlight(), 0u);
  cancelled->Cancel();  // a second cancel changes nothing
  EXPECT_EQ(cancelled->Result().error, "cancelled");
}

TEST(HttpClientLifetime, DestroyingTheClientEndsRequestsInFlight) {
  httptest::LocalHttpServer server;
  server.Add("/stall", Stalled(10'000));
  // Lives outside the block so that it outlasts the client: the result must stay readable once the
  // client is gone.
  HttpRequestPtr request;
  {
    HttpClient client;
    request = client.Get(server.Url("/stall"));
    for (int i = 0; i < 5; ++i) client.Poll();
    // Guards the test itself: a request already finished here would prove nothing about the
    // destructor.
    EXPECT_FALSE(request->IsDone());
  }
  ASSERT_TRUE(request->IsDone());
  EXPECT_TRUE(request->Result().networkError);
  EXPECT_EQ(request->Result().error, "the HTTP client shut down");
}

TEST_F(HttpClientTest, WarmLoadsTheTrustStoreAndTlsFailuresAreNetworkErrors) {
  // A failed load must not stick, since the same client then loads the default store.
  EXPECT_FALSE(client.Warm("/nonexistent/ca.pem"));
  EXPECT_TRUE(client.Warm());
  // A plain-HTTP server cannot complete a TLS handshake: a network error, not a crash.
  server.Add("/feed", Respond(200, "plain"));
  const auto tls = Fetch("https://127.0.0.1:" + std::to_string(server.Port()) + "/feed");
  EXPECT_TRUE(tls.networkError);
  // The failed handshake leaves client and server usable for the next request.
  const auto plain = Fetch(server.Url("/feed"));
  EXPECT_EQ(plain.body, "plain");
}

TEST(HttpFramePolling, TheEngineFrameStartPollsTheGameClient) {
  httptest::LocalHttpServer server;
  server.Add("/feed", Respond(200, "from a frame"));
  engine::Engine world;
  engine::SetUpEngine(world);
  auto request = engine::Http().Get(server.Url("/feed"));
  ASSERT_TRUE(PollUntil([&] {
    // Nothing here calls Poll; the request can only finish if stepping the engine does it.
    world.Step();
    return request->IsDone();
  }));
  EXPECT_EQ(request->Result().body, "from a frame");
}

}  // namespace
