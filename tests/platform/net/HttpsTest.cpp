#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/net/HttpClient.h"
#include "tests/platform/net/LocalTlsServer.h"

namespace {

namespace fs = std::filesystem;

class Https : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("offroad-tls-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
    server_ = std::make_unique<httptest::LocalTlsServer>(dir_);
  }
  void TearDown() override {
    server_.reset();
    fs::remove_all(dir_);
  }
  static engine::HttpResult Fetch(engine::HttpClient& client, const std::string& url) {
    auto request = client.Get(url);
    for (int frame = 0; frame < 10'000 && !request->IsDone(); ++frame) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(request->IsDone());
    return request->Result();
  }
  fs::path dir_;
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
  for (engine::HttpClient* client : {&warmedDefault, &cold}) {
    const auto refused = Fetch(*client, server_->Url());
    EXPECT_TRUE(refused.networkError);
    EXPECT_TRUE(refused.body.empty());
    EXPECT_FALSE(refused.error.empty());
  }
}

}  // namespace
