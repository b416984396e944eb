// HttpClient in the browser: the page's own fetch through Emscripten's Fetch API. Answers
// arrive on the main thread between frames and are handed to their callers from Poll(), as on
// the desktop. The page can reach only hosts that allow it (CORS).
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>
#include <utility>

#include "platform/services/HttpClient.h"

namespace platform {

namespace {

// What the client keeps; the fetch callbacks reach it through the live pointer.
struct FetchState {
    // One entry per request, from Start until Poll delivers it or Cancel removes it. fetch is null
    // when no transfer is running, as after a refused URL or a received answer.
    struct Pending {
        HttpClient::Done done;
        emscripten_fetch_t* fetch = nullptr;
        HttpOptions options;
        std::string body, contentType;
    };
    HttpClient::RequestId next = 1;
    std::map<HttpClient::RequestId, Pending> pending;
    std::deque<std::pair<HttpClient::RequestId, HttpResponse>> finished;
};

// The fetch callbacks are plain functions, so they find the client's state here. When it is null,
// Finish drops the answer and just closes the fetch.
FetchState*& Live() {
    static FetchState* state = nullptr;
    return state;
}

}  // namespace

struct HttpClient::Impl : FetchState {};

namespace {

bool IsHttpUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// Splits the raw header block into a map with lower-case names: "Content-Type: text/html" is found
// under "content-type". If a name repeats, the last value stays.
std::map<std::string, std::string> Headers(emscripten_fetch_t* fetch) {
    std::map<std::string, std::string> out;
    size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    size_t start = 0;
    while (start < length) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos || end > length) end = length;
        std::string line = text.substr(start, end - start);
        if (auto colon = line.find(':'); colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            size_t v = line.find_first_not_of(' ', colon + 1);
            out[name] = v == std::string::npos ? "" : line.substr(v);
        }
        start = end + 2;
    }
    return out;
}

// Runs for success and error alike. It finds the request by the id in userData, moves the result
// into finished and leaves calling the caller's Done to Poll. An answer whose entry is gone is
// dropped.
void Finish(emscripten_fetch_t* fetch) {
    FetchState* impl = Live();
    const auto id = static_cast<HttpClient::RequestId>(reinterpret_cast<uintptr_t>(fetch->userData));
    if (impl) {
        auto it = impl->pending.find(id);
        if (it != impl->pending.end() && it->second.fetch == fetch) {
            HttpResponse r;
            r.status = fetch->status;
            // A body over the limit is refused whole, not shortened: r.body stays empty.
            const size_t cap = it->second.options.maxBodyBytes;
            if (fetch->status == 0) {
                r.error = "no answer (network error, timeout or refused by CORS)";
            } else if (static_cast<size_t>(fetch->numBytes) > cap) {
                r.error = "body larger than " + std::to_string(cap) + " bytes";
            } else {
                r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
                r.headers = Headers(fetch);
                r.ok = fetch->status < 400;
                if (!r.ok) r.error = "HTTP status " + std::to_string(fetch->status);
            }
            // Cleared because the fetch is closed below; the destructor and Cancel must not close
            // it a second time.
            it->second.fetch = nullptr;
            impl->finished.emplace_back(id, std::move(r));
        }
    }
    // Closing frees the response data, so the body and headers have to be copied before this.
    emscripten_fetch_close(fetch);
}

}  // namespace

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) { Live() = impl_.get(); }

HttpClient::~HttpClient() {
    for (auto& [id, p] : impl_->pending)
        if (p.fetch) emscripten_fetch_close(p.fetch);
    if (Live() == impl_.get()) Live() = nullptr;
}

HttpClient::RequestId HttpClient::Get(const std::string& url, Done done, HttpOptions options) {
    return Start(url, std::move(done), options, nullptr, {});
}

HttpClient::RequestId HttpClient::Post(const std::string& url, std::string body, const std::string& contentType,
                                       Done done, HttpOptions options) {
    return Start(url, std::move(done), options, &body, contentType);
}

HttpClient::RequestId HttpClient::Start(const std::string& url, Done done, const HttpOptions& options,
                                        const std::string* body, const std::string& contentType) {
    const char* method = body ? "POST" : "GET";
    const RequestId id = impl_->next++;
    // Map entries do not move when others are added or removed, so p and the body inside it stay
    // valid during the transfer.
    auto& p = impl_->pending[id];
    p.done = std::move(done);
    p.options = options;
    if (body) p.body = *body;
    p.contentType = contentType;
    if (!IsHttpUrl(url)) {
        HttpResponse r;
        r.error = "only http and https are spoken: " + url;
        // The refusal is queued instead of calling done here, so the caller has the id before the
        // answer comes, as with a request that was sent.
        impl_->finished.emplace_back(id, std::move(r));
        return id;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, method);
    const char* headers[] = {"Content-Type", p.contentType.c_str(), nullptr};
    if (body) {
        attr.requestData = p.body.data();  // kept alive in the pending entry until the answer
        attr.requestDataSize = p.body.size();
        if (!p.contentType.empty()) attr.requestHeaders = headers;
    }
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Zero would mean no time limit, so the smallest value passed is 1 ms.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, options.totalTimeoutMs));
    attr.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    attr.onsuccess = Finish;
    attr.onerror = Finish;
    p.fetch = emscripten_fetch(&attr, url.c_str());
    return id;
}

void HttpClient::Cancel(RequestId id) {
    auto it = impl_->pending.find(id);
    if (it == impl_->pending.end()) return;
    if (it->second.fetch) emscripten_fetch_close(it->second.fetch);
    // An answer already waiting in finished stays there; Poll drops it once its entry is missing.
    impl_->pending.erase(it);
}

void HttpClient::Poll() {
    while (!impl_->finished.empty()) {
        auto [id, response] = std::move(impl_->finished.front());
        impl_->finished.pop_front();
        auto it = impl_->pending.find(id);
        if (it == impl_->pending.end()) continue;  // cancelled
        // Done is taken out and the entry erased before the call, so the callback may start new
        // requests. An answer it queues at once, such as a refused URL, is delivered in this same
        // loop.
        Done done = std::move(it->second.done);
        impl_->pending.erase(it);
        if (done) done(response);
    }
}

std::size_t HttpClient::Pending() const { return impl_->pending.size(); }

HttpClient& Http() {
    static HttpClient client;
    return client;
}

}  // namespace platform
