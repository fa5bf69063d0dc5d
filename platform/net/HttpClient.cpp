#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <unordered_map>

#include "platform/core/Engine.h"

namespace engine {

// The libcurl side of one request.
struct HttpTransfer {
  CURL* easy = nullptr;
  std::size_t maxBodyBytes = 0;
  bool overCap = false;
  std::string body;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

struct Multi {
  CURLM* handle = nullptr;
  std::unordered_map<CURL*, HttpRequest*> requests;

  Multi() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    handle = curl_multi_init();
  }
};

Multi& TheMulti() {
  static Multi multi;
  return multi;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  const size_t bytes = size * count;
  if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
    transfer->overCap = true;
    return 0;  // makes libcurl end the transfer with a write error
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// Keeps PollHttp running at each frame start of the engine the request was made in,
// until the request is done or gone; the hook then removes itself.
void HookIntoFrames(const std::shared_ptr<HttpRequest>& request) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  auto id = std::make_shared<Engine::HookId>(0);
  std::weak_ptr<HttpRequest> weak = request;
  *id = engine->AddHook(Engine::Phase::FrameStart, [weak, id] {
    auto alive = weak.lock();
    if (alive && !alive->isDone()) PollHttp();
    alive = weak.lock();
    if ((!alive || alive->isDone()) && Engine::Current()) Engine::Current()->RemoveHook(*id);
  });
}

HttpResult Failure(std::string why) {
  HttpResult r;
  r.networkError = true;
  r.error = std::move(why);
  return r;
}

}  // namespace

HttpRequest::~HttpRequest() {
  if (transfer_ && transfer_->easy) {
    auto& multi = TheMulti();
    curl_multi_remove_handle(multi.handle, transfer_->easy);
    multi.requests.erase(transfer_->easy);
    curl_easy_cleanup(transfer_->easy);
  }
}

void HttpRequest::Finish(HttpResult result) {
  result_ = std::move(result);
  done_ = true;
  if (transfer_ && transfer_->easy) {
    auto& multi = TheMulti();
    curl_multi_remove_handle(multi.handle, transfer_->easy);
    multi.requests.erase(transfer_->easy);
    curl_easy_cleanup(transfer_->easy);
    transfer_->easy = nullptr;
  }
}

std::shared_ptr<HttpRequest> HttpGet(const std::string& url, const HttpOptions& options) {
  std::shared_ptr<HttpRequest> request(new HttpRequest());
  auto& multi = TheMulti();
  CURL* easy = multi.handle ? curl_easy_init() : nullptr;
  if (!easy) {
    request->Finish(Failure("the HTTP layer could not start a request"));
    return request;
  }
  request->transfer_ = std::make_unique<HttpTransfer>();
  HttpTransfer& t = *request->transfer_;
  t.easy = easy;
  t.maxBodyBytes = options.maxBodyBytes;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  if (curl_multi_add_handle(multi.handle, easy) != CURLM_OK) {
    request->Finish(Failure("the HTTP layer could not queue a request"));
    return request;
  }
  multi.requests[easy] = request.get();
  HookIntoFrames(request);
  return request;
}

void PollHttp() {
  auto& multi = TheMulti();
  if (!multi.handle || multi.requests.empty()) return;
  int running = 0;
  curl_multi_perform(multi.handle, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi.handle, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = multi.requests.find(msg->easy_handle);
    if (it == multi.requests.end()) continue;
    HttpRequest* request = it->second;
    HttpTransfer& t = *request->transfer_;
    HttpResult result;
    const CURLcode code = msg->data.result;
    if (code != CURLE_OK) {
      result.networkError = true;
      if (t.overCap || code == CURLE_FILESIZE_EXCEEDED)
        result.error = "the body is over " + std::to_string(t.maxBodyBytes) + " bytes";
      else
        result.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    } else {
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      result.status = status;
      if (status >= 400) {
        result.httpError = true;
        result.error = "HTTP status " + std::to_string(status);
      }
      result.body = std::move(t.body);
    }
    request->Finish(std::move(result));
  }
}

}  // namespace engine
