// HttpClient in the browser: each GET is the page's own fetch(), driven by the frame loop as on the
// desktop (Get only starts it, Poll completes the finished ones). The browser does TLS, redirects and
// the connection; the rules of HttpClient.h are checked on what it reports:
//  - only http, https and file addresses (file: reads the game's own packaged files);
//  - a redirect that ends on http after starting on https is refused;
//  - the connect (until the headers) and total time-outs, the body cap and the stall limit abort
//    the fetch;
//  - a cross-origin host must allow the page's origin (CORS), or the fetch fails as a network error.
// The browser follows up to 20 redirects by itself: HttpOptions::maxRedirects is not counted here.
#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"

// The page's side of a transfer, kept in Module.offroadHttp[id] until dropped.
// clang-format off
EM_JS(void, offroad_http_start, (int id, const char* url, int connectMs, int totalMs, double maxBytes,
                                 double lowBytesPerSecond, int lowSeconds), {
  const http = Module.offroadHttp || (Module.offroadHttp = {});
  const t = { done: false, status: 0, body: null, error: "", finalUrl: "", controller: new AbortController() };
  http[id] = t;
  const address = UTF8ToString(url);
  let why = "";
  const abort = (reason) => { if (!why) why = reason; t.controller.abort(); };
  const total = setTimeout(() => abort("timed out after " + totalMs + " ms"), totalMs);
  const connect = setTimeout(() => abort("no answer within " + connectMs + " ms"), connectMs);
  const finish = (error) => {
    clearTimeout(total); clearTimeout(connect);
    t.error = error || ""; t.done = true;
  };
  (async () => {
    const response = await fetch(address, { redirect: "follow", signal: t.controller.signal, credentials: "omit" });
    clearTimeout(connect);
    t.status = response.status;
    t.finalUrl = response.url;
    if (address.startsWith("https:") && response.url.startsWith("http:"))
      return finish("a redirect from https down to http is refused (" + response.url + ")");
    const declared = Number(response.headers.get("content-length"));
    if (declared > maxBytes) return finish("the body is over the limit of " + maxBytes + " bytes");
    const reader = response.body.getReader();
    const parts = [];
    let size = 0, windowStart = performance.now(), windowBytes = 0;
    const stall = setInterval(() => {
      const now = performance.now();
      if (now - windowStart >= lowSeconds * 1000) {
        if (windowBytes < lowBytesPerSecond * lowSeconds)
          abort("the transfer stalled: under " + lowBytesPerSecond + " bytes a second for " + lowSeconds + " s");
        windowStart = now; windowBytes = 0;
      }
    }, 250);
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        size += value.length; windowBytes += value.length;
        if (size > maxBytes) { abort("the body is over the limit of " + maxBytes + " bytes"); break; }
        parts.push(value);
      }
    } finally { clearInterval(stall); }
    if (why) return finish(why);
    const body = new Uint8Array(size);
    let at = 0;
    for (const p of parts) { body.set(p, at); at += p.length; }
    t.body = body;
    finish("");
  })().catch((e) => {
    t.status = 0;
    finish(why || ("the browser could not fetch it (" + e.message +
                   "; a host of another origin must allow this page's origin)"));
  });
});

EM_JS(int, offroad_http_done, (int id), { const t = Module.offroadHttp[id]; return t && t.done ? 1 : 0; });
EM_JS(int, offroad_http_status, (int id), { return Module.offroadHttp[id].status; });
EM_JS(int, offroad_http_body_size, (int id), {
  const t = Module.offroadHttp[id]; return t.body ? t.body.length : 0;
});
EM_JS(void, offroad_http_copy_body, (int id, char* into), { HEAPU8.set(Module.offroadHttp[id].body, into); });
EM_JS(char*, offroad_http_error, (int id), {
  const e = Module.offroadHttp[id].error;
  return e ? stringToNewUTF8(e) : 0;
});
EM_JS(void, offroad_http_drop, (int id), {
  const t = Module.offroadHttp[id];
  if (t && !t.done) t.controller.abort();
  delete Module.offroadHttp[id];
});
// clang-format on

namespace engine {

struct HttpClientState {
  int nextId = 1;
  std::unordered_map<int, HttpRequestPtr> transfers;
  std::vector<HttpRequestPtr> files;  // file: reads, completed at the next poll
  std::unordered_map<HttpRequest*, HttpOptions> fileOptions;
};

namespace {

HttpResult NetworkError(std::string why) {
  HttpResult r;
  r.networkError = true;
  r.error = std::move(why);
  return r;
}

std::string_view SchemeOf(std::string_view url) {
  const auto colon = url.find(':');
  return colon == std::string_view::npos ? std::string_view{} : url.substr(0, colon);
}

HttpResult ReadFileUrl(const std::string& url, const HttpOptions& options) {
  std::string path = url.substr(5);
  if (path.starts_with("//")) {
    const auto slash = path.find('/', 2);
    path = slash == std::string::npos ? "/" : path.substr(slash);
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return NetworkError("cannot read " + path);
  HttpResult r;
  char chunk[16384];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    r.body.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (r.body.size() > options.maxBodyBytes)
      return NetworkError("the body is over the limit of " + std::to_string(options.maxBodyBytes) + " bytes");
  }
  return r;
}

}  // namespace

HttpClient::HttpClient() : state_(std::make_unique<HttpClientState>()) {}

HttpClient::~HttpClient() {
  for (auto& [id, request] : state_->transfers) {
    offroad_http_drop(id);
    if (!request->IsDone()) request->Finish(NetworkError("the HTTP client shut down"));
  }
  for (auto& request : state_->files)
    if (!request->IsDone()) request->Finish(NetworkError("the HTTP client shut down"));
}

// The browser holds the trusted certificates: nothing to load.
bool HttpClient::Warm(const std::string&) { return false; }

HttpRequestPtr HttpClient::Get(const std::string& url, const HttpOptions& options) {
  HttpRequestPtr request(new HttpRequest(url));
  if (url.find('\0') != std::string::npos) {
    request->Finish(NetworkError("the address holds a NUL character"));
    return request;
  }
  const std::string_view scheme = SchemeOf(url);
  if (scheme == "file") {
    state_->files.push_back(request);
    state_->fileOptions[request.get()] = options;
    return request;
  }
  if (scheme != "http" && scheme != "https") {
    request->Finish(NetworkError("the address uses a scheme other than http, https or file (" + url + ")"));
    return request;
  }
  const int id = state_->nextId++;
  offroad_http_start(id, url.c_str(), static_cast<int>(options.connectTimeout.count()),
                     static_cast<int>(options.totalTimeout.count()), static_cast<double>(options.maxBodyBytes),
                     static_cast<double>(options.lowSpeedBytesPerSecond),
                     static_cast<int>(options.lowSpeedTime.count()));
  state_->transfers.emplace(id, request);
  return request;
}

void HttpClient::Poll() {
  auto files = std::move(state_->files);
  state_->files.clear();
  for (auto& request : files) {
    const HttpOptions options = state_->fileOptions[request.get()];
    state_->fileOptions.erase(request.get());
    if (!request->IsDone() && request.use_count() > 1) request->Finish(ReadFileUrl(request->Url(), options));
  }
  for (auto it = state_->transfers.begin(); it != state_->transfers.end();) {
    const int id = it->first;
    HttpRequestPtr& request = it->second;
    // Cancelled, or every handle released: the fetch is aborted.
    if (request->IsDone() || request.use_count() == 1) {
      offroad_http_drop(id);
      it = state_->transfers.erase(it);
      continue;
    }
    if (!offroad_http_done(id)) {
      ++it;
      continue;
    }
    HttpResult result;
    if (char* error = offroad_http_error(id)) {
      result = NetworkError(error);
      std::free(error);
    } else {
      result.status = offroad_http_status(id);
      result.body.resize(static_cast<std::size_t>(offroad_http_body_size(id)));
      if (!result.body.empty()) offroad_http_copy_body(id, result.body.data());
      if (result.status >= 400) {
        result.httpError = true;
        result.error = "HTTP status " + std::to_string(result.status);
      }
    }
    offroad_http_drop(id);
    request->Finish(std::move(result));
    it = state_->transfers.erase(it);
  }
}

std::size_t HttpClient::InFlight() const { return state_->transfers.size() + state_->files.size(); }

}  // namespace engine
