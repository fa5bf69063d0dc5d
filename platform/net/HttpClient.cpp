/*
 * Runs HTTP GETs on libcurl's multi interface without blocking the frame. Get sets up an easy
 * handle and an HttpTransfer and queues them; Poll lets libcurl advance, during which WriteBody
 * gathers the body, then reads the finished messages and either sends the transfer on to a
 * redirect's address or removes it and finishes its request. All transfers live in
 * HttpClientState, keyed by easy handle, until Remove or the destructor takes them out. Warm fills
 * the trust store there, and requests made afterwards use it for their TLS contexts.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/TrustStore.h"

namespace engine {

// One GET from its queueing to its result, redirects included. libcurl holds raw pointers to this
// object and its errorBuffer, so it must stay at one address and outlive its easy handle.
struct HttpTransfer {
  HttpRequestPtr request;
  CURL* easy = nullptr;
  std::string url;  // the address fetched now, after the redirects followed so far
  std::string body;
  std::size_t maxBodyBytes = 0;
  // Set by WriteBody, so that DescribeFailure can tell a body over the cap from another write
  // error.
  bool overCap = false;
  long redirectsLeft = 0;
  HttpOptions options;
  std::chrono::steady_clock::time_point deadline;  // the end of the total timeout, over every redirect
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct HttpClientState {
  CURLM* multi = nullptr;
  std::unordered_map<CURL*, std::unique_ptr<HttpTransfer>> transfers;
  TrustStore trust;
};

namespace {

constexpr const char* kUserAgent = "offroad";

// libcurl's global set-up must run before other libcurl calls and is needed once per process,
// however many clients are made.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResult NetworkError(std::string why) {
  HttpResult r;
  r.networkError = true;
  r.error = std::move(why);
  return r;
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  const std::size_t bytes = size * count;
  // Compares with the room left rather than adding sizes, which could overflow. The body never
  // exceeds the cap, so the subtraction cannot wrap: with a cap of 100 and 90 bytes held, 10 more
  // fit and 11 abort.
  if (bytes > transfer->maxBodyBytes - transfer->body.size()) {
    transfer->overCap = true;
    return 0;  // fewer bytes than offered: libcurl aborts the transfer with a write error
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// libcurl calls this for a new TLS context before the handshake; `user` is the client's
// TrustStore, set in Get.
CURLcode InstallTrust(CURL*, void* sslContext, void* user) {
  static_cast<const TrustStore*>(user)->InstallInto(sslContext);
  return CURLE_OK;
}

// The context passed to InstallTrust is an OpenSSL object only when OpenSSL is libcurl's TLS
// backend, so the trust store is used only then.
bool CurlUsesOpenSsl() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  return info && info->ssl_version && std::string_view(info->ssl_version).starts_with("OpenSSL");
}

// Asks a fresh handle, which still has libcurl's built-in default; the result is empty when there
// is none.
std::string DefaultCaBundle() {
  std::string path;
  if (CURL* easy = curl_easy_init()) {
    char* value = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_CAINFO, &value) == CURLE_OK && value) path = value;
    curl_easy_cleanup(easy);
  }
  return path;
}

std::string SchemeOf(const std::string& url) {
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

// Redirects are followed here rather than by libcurl, which can only be told which schemes a
// redirect may go to, not that https must never step down to http.
std::optional<std::string> FollowRedirect(HttpClientState& state, HttpTransfer& transfer,
                                          const std::string& target) {
  // Returns the reason for a refusal, or nothing once the transfer is queued again. After a
  // refusal the transfer is still in the map, and Poll removes it.
  const std::string from = SchemeOf(transfer.url);
  const std::string to = SchemeOf(target);
  // The first address may be file:, but a server must not be able to lead the game to a local
  // file.
  if (to != "http" && to != "https")
    return "a redirect to a scheme other than http or https is refused (" + target + ")";
  if (from == "https" && to == "http")
    return "a redirect from https down to http is refused (" + target + ")";
  if (transfer.redirectsLeft <= 0)
    return "too many redirects (more than " + std::to_string(transfer.options.maxRedirects) + ")";
  // Each hop gets only what is left of the total: with 10000 ms allowed and 3000 used, the next
  // has 7000. Nothing left must end here, since libcurl takes a timeout of 0 as no timeout at all.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(transfer.deadline -
                                                                          std::chrono::steady_clock::now());
  if (left.count() <= 0)
    return "timed out after " + std::to_string(transfer.options.totalTimeout.count()) +
           " ms, following redirects";
  --transfer.redirectsLeft;
  // A finished handle stays in the multi handle until removed, and adding it again without this
  // would fail. Adding it after the removal starts a new transfer with its other options kept.
  curl_multi_remove_handle(state.multi, transfer.easy);
  transfer.url = target;
  // The redirect's own body must neither count towards the cap nor end up in front of the final
  // one.
  transfer.body.clear();
  transfer.overCap = false;
  transfer.errorBuffer[0] = '\0';
  curl_easy_setopt(transfer.easy, CURLOPT_URL, transfer.url.c_str());
  curl_easy_setopt(transfer.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
  if (curl_multi_add_handle(state.multi, transfer.easy) != CURLM_OK)
    return "the HTTP layer could not follow a redirect";
  return std::nullopt;
}

// Why a transfer ended without a response, in words that say what happened.
std::string DescribeFailure(const HttpTransfer& transfer, CURLcode code) {
  // libcurl does not fill the buffer for every error, so the general text for the code stands in.
  // The tests below go from specific causes to this plain detail.
  const std::string detail = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code);
  if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED)
    return "the body is over the limit of " + std::to_string(transfer.maxBodyBytes) + " bytes";
  if (detail.find("HTTP/0.9") != std::string::npos)
    return "the server's reply is not HTTP/1.0 or later: it has no status line (" + detail + ")";
  if (code == CURLE_UNSUPPORTED_PROTOCOL)
    return "the address uses a scheme other than http, https or file (" + detail + ")";
  // The total timeout and the low-speed limit share one error code; only the text tells them
  // apart.
  if (code == CURLE_OPERATION_TIMEDOUT && detail.starts_with("Operation too slow"))
    return "the transfer stalled: less than " + std::to_string(transfer.options.lowSpeedBytesPerSecond) +
           " bytes a second for " + std::to_string(transfer.options.lowSpeedTime.count()) + " s (" + detail +
           ")";
  // libcurl refuses a header line over its limit of 100 KiB as if memory had run out.
  if (code == CURLE_OUT_OF_MEMORY || detail.find("header") != std::string::npos)
    return "the server's response headers are larger than accepted, or memory ran out (" + detail + ")";
  return detail;
}

// The easy handle is cleaned up while the transfer it points into still exists. Callers must copy
// what they need from `transfer` first.
void Remove(HttpClientState& state, HttpTransfer& transfer) {
  CURL* easy = transfer.easy;
  curl_multi_remove_handle(state.multi, easy);
  curl_easy_cleanup(easy);
  state.transfers.erase(easy);  // destroys `transfer`
}

}  // namespace

HttpClient::HttpClient() : state_(std::make_unique<HttpClientState>()) {
  InitCurlOnce();
  state_->multi = curl_multi_init();
}

// Each easy handle leaves the multi handle before either is cleaned up, the order libcurl asks
// for. The map is cleared after the loop, so nothing is erased while it is being walked.
HttpClient::~HttpClient() {
  for (auto& [easy, transfer] : state_->transfers) {
    curl_multi_remove_handle(state_->multi, easy);
    curl_easy_cleanup(easy);
    if (!transfer->request->IsDone()) transfer->request->Finish(NetworkError("the HTTP client shut down"));
  }
  state_->transfers.clear();
  if (state_->multi) curl_multi_cleanup(state_->multi);
}

bool HttpClient::Warm(const std::string& caBundle) {
  if (!CurlUsesOpenSsl()) return false;
  const std::string file = caBundle.empty() ? DefaultCaBundle() : caBundle;
  return !file.empty() && state_->trust.Load(file);
}

HttpRequestPtr HttpClient::Get(const std::string& url, const HttpOptions& options) {
  HttpRequestPtr request(new HttpRequest(url));
  // libcurl reads the address as a C string and would stop at the NUL, fetching a different
  // address from the one the request holds.
  if (url.find('\0') != std::string::npos) {
    request->Finish(NetworkError("the address holds a NUL character"));
    return request;
  }
  CURL* easy = state_->multi ? curl_easy_init() : nullptr;
  if (!easy) {
    request->Finish(NetworkError("the HTTP layer could not start a request"));
    return request;
  }
  // On the heap, so the pointers given to libcurl below stay valid when ownership moves into the
  // map.
  auto transfer = std::make_unique<HttpTransfer>();
  transfer->request = request;
  transfer->easy = easy;
  transfer->maxBodyBytes = options.maxBodyBytes;
  transfer->url = url;
  transfer->options = options;
  transfer->redirectsLeft = options.maxRedirects;
  transfer->deadline = std::chrono::steady_clock::now() + options.totalTimeout;

  curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // see FollowRedirect
  // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.lowSpeedTime.count()));
  // Refuses a declared length over the cap before any byte arrives; the write callback
  // catches bodies without a declared length.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  // With the certificates already loaded, clearing both paths stops libcurl from reading its
  // bundle again for a connection; InstallTrust supplies them instead.
  if (state_->trust.Loaded()) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &InstallTrust);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &state_->trust);
  }

  if (curl_multi_add_handle(state_->multi, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    request->Finish(NetworkError("the HTTP layer could not queue a request"));
    return request;
  }
  state_->transfers.emplace(easy, std::move(transfer));
  return request;
}

// Drops abandoned transfers, advances the rest, then completes those that ended.
void HttpClient::Poll() {
  if (state_->transfers.empty()) return;

  // Cancelled requests, and those nobody holds any more, are dropped before they advance.
  std::vector<HttpTransfer*> dropped;
  // A use count of 1 means that only the transfer itself still holds the request. These are
  // collected first because Remove erases from the map this loop walks.
  for (auto& [easy, transfer] : state_->transfers)
    if (transfer->request->IsDone() || transfer->request.use_count() == 1) dropped.push_back(transfer.get());
  for (HttpTransfer* transfer : dropped) Remove(*state_, *transfer);

  int running = 0;
  curl_multi_perform(state_->multi, &running);

  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(state_->multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    auto it = state_->transfers.find(message->easy_handle);
    if (it == state_->transfers.end()) continue;
    HttpTransfer& transfer = *it->second;
    // Copied now, because removing the easy handle makes `message` invalid.
    const CURLcode code = message->data.result;

    HttpResult result;
    long status = 0;
    // The status stays 0 for file: addresses, which have no HTTP response, so a file that was read
    // passes as a success below.
    if (code == CURLE_OK) curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
      result = NetworkError(DescribeFailure(transfer, code));
    } else if (char* location = nullptr;
               status >= 300 && status < 400 &&
               curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
      // The call copies `location` into a string, which therefore outlives the handle's reset
      // inside FollowRedirect.
      const std::optional<std::string> refused = FollowRedirect(*state_, transfer, location);
      if (!refused) continue;  // the same transfer goes on at the new address
      result = NetworkError(*refused);
    } else {
      result.status = status;
      if (status >= 300 && status < 400) {
        result.httpError = true;
        result.error = "HTTP status " + std::to_string(status) + ": a redirect without a Location to follow";
      } else if (status >= 400) {
        result.httpError = true;
        result.error = "HTTP status " + std::to_string(status);
      }
      // The body is handed over with an HTTP error too, so a 404 keeps the page the server sent.
      result.body = std::move(transfer.body);
    }
    // Keeps the request alive past Remove, which destroys the transfer. Finishing it last means
    // the transfer is already out of the map by then.
    HttpRequestPtr request = transfer.request;
    Remove(*state_, transfer);
    request->Finish(std::move(result));
  }
}

// A cancelled request still counts until the next Poll drops it; one that failed inside Get was
// never counted.
std::size_t HttpClient::InFlight() const { return state_->transfers.size(); }

}  // namespace engine
