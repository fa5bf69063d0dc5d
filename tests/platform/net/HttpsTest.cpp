#include <gtest/gtest.h>

#include <chrono>

#include "platform/net/HttpClient.h"
#include "tests/platform/net/LocalTlsServer.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempFolder.h"

namespace {

class Https : public ::testing::Test {
 protected:
  void SetUp() override { server_ = std::make_unique<httptest::LocalTlsServer>(dir_.Path()); }
  void TearDown() override { server_.reset(); }
  static engine::HttpResult Fetch(engine::HttpClient& client, const std::string& url) {
    auto request = client.Get(url);
    EXPECT_TRUE(PollUntil([&] {
      client.Poll();
      return request->IsDone();
    }));
    return request->Result();
  }
  TempFolder dir_{"tls"};
  std::unique_ptr<httptest::LocalTlsServer> server_;
};

TEST_F(Https, AWarmedTrustStoreIsWhatVerifiesTheServer) {
  engine::HttpClient trusting;
  ASSERT_TRUE(trusting.Warm(server_->CertificateFile().string()));
  const auto ok = Fetch(trusting, server_->Url());
  EXPECT_TRUE(ok.Succeeded()) << ok.error;
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, "secure");
  const auto again = Fetch(trusting, server_->Url());  // the store serves every connection
  EXPECT_EQ(again.body, "secure") << again.error;

  // The system's bundle does not hold the test certificate: loaded once or by libcurl
  // itself, verification refuses it.
  engine::HttpClient warmedDefault;
  ASSERT_TRUE(warmedDefault.Warm());
  engine::HttpClient cold;
  // Both clients must fail the same way, with an empty body: the reply is never read from a server
  // that did not pass verification.
  for (engine::HttpClient* client : {&warmedDefault, &cold}) {
    const auto refused = Fetch(*client, server_->Url());
    EXPECT_TRUE(refused.networkError);
    EXPECT_TRUE(refused.body.empty());
    EXPECT_FALSE(refused.error.empty());
  }
}

// An upgrade from http to https is followed; a step down from https to http is refused, also
// after an upgrade, and the plain server is never asked.
TEST_F(Https, RedirectsMayGoUpToHttpsButNeverDownToHttp) {
  httptest::LocalHttpServer plain;
  plain.Add("/up", httptest::Redirect(server_->Url()));
  plain.Add("/feed", httptest::Respond(200, "plain text"));
  engine::HttpClient client;
  // Trusting the certificate here means the refusals below can only come from the redirect rule,
  // not from a failed handshake.
  ASSERT_TRUE(client.Warm(server_->CertificateFile().string()));
  const auto up = Fetch(client, plain.Url("/up"));
  EXPECT_TRUE(up.Succeeded()) << up.error;
  EXPECT_EQ(up.body, "secure");

  // Set after the first fetch, because from now on the TLS server answers with this redirect
  // instead of its body. The first start goes from https to http; the second goes http, https,
  // http.
  server_->RedirectTo(plain.Url("/feed"));
  for (const std::string& start : {server_->Url(), plain.Url("/up")}) {
    SCOPED_TRACE(start);
    const auto down = Fetch(client, start);
    EXPECT_TRUE(down.networkError);
    EXPECT_NE(down.error.find("a redirect from https down to http is refused"), std::string::npos)
        << down.error;
    EXPECT_TRUE(down.body.empty());
  }
  // A count of zero shows that the step down is refused before any request is sent, not after the
  // reply has come in.
  EXPECT_EQ(plain.RequestCount("/feed"), 0);
}

}  // namespace
