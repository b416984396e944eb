/*
 * Runs HTTP requests side by side on one libcurl multi handle without blocking the caller. Start
 * turns a request into a heap-held Transfer and adds it to the multi handle, while a URL of
 * another scheme goes to the refused list. Poll drives the traffic, during which OnBody and
 * OnHeader fill the response; Finish then judges the result, and the caller's completion runs
 * last. Nothing moves between polls, so a client that is not polled makes no progress and reports
 * nothing.
 */
#include "platform/services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

#include "platform/engine/Log.h"

namespace platform {

namespace {

// libcurl's global set-up must run once before other libcurl calls; the once flag keeps that true
// however many clients are built.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpUrl(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

}  // namespace

struct HttpClient::Impl {
    // libcurl keeps raw pointers to this object and to its sent and headers fields, so it lives
    // behind a unique_ptr (a growing vector must not move it) and must outlast its easy handle.
    struct Transfer {
        RequestId id = 0;
        CURL* easy = nullptr;
        Done done;
        HttpResponse response;
        std::size_t cap = 0;
        bool tooLarge = false;
        std::string sent;                  // a POST's body, alive until the transfer ends
        curl_slist* headers = nullptr;
        ~Transfer() { curl_slist_free_all(headers); }
    };
    CURLM* multi = nullptr;
    RequestId next = 1;
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::vector<std::unique_ptr<Transfer>> refused;  // failed before any traffic

    static size_t OnBody(char* data, size_t size, size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * n;
        // Checked before appending, so the body never exceeds the cap: with a cap of 10 and 8
        // bytes held, a block of 4 aborts the transfer, while a block of 2 still fits.
        if (t->response.body.size() + bytes > t->cap) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->response.body.append(data, bytes);
        return bytes;
    }
    // libcurl calls this once per header line. "Retry-After: 30\r\n" is stored as "retry-after"
    // with the value "30"; a status line without a colon stores nothing, and a repeated name keeps
    // its last value.
    static size_t OnHeader(char* data, size_t size, size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * n;
        std::string line(data, bytes);
        if (line.rfind("HTTP/", 0) == 0) t->response.headers.clear();  // a new answer (redirect)
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            std::string value = line.substr(colon + 1);
            while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
                value.pop_back();
            while (!value.empty() && value.front() == ' ') value.erase(value.begin());
            t->response.headers[name] = value;
        }
        return bytes;
    }
    void Finish(Transfer& t, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        t.response.status = status;
        // Tested first because the abort in OnBody also arrives as a libcurl error, whose general
        // text would hide the real cause.
        if (t.tooLarge) {
            t.response.error = "the answer is larger than " + std::to_string(t.cap) + " bytes";
        } else if (code != CURLE_OK) {
            t.response.error = curl_easy_strerror(code);
        } else if (status >= 400) {
            t.response.error = "status " + std::to_string(status);
        } else {
            t.response.ok = true;
        }
        // A failed request hands out no partial body or error page. Status and headers stay, so a
        // caller can still react to an answer such as 429.
        if (!t.response.ok) t.response.body.clear();
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    GlobalInit();
    impl_->multi = curl_multi_init();
}

// Easy handles leave the multi handle before either is cleaned up, the order libcurl asks for.
// Completions of requests still waiting do not run.
HttpClient::~HttpClient() {
    for (auto& t : impl_->transfers) {
        curl_multi_remove_handle(impl_->multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
    curl_multi_cleanup(impl_->multi);
}

HttpClient::RequestId HttpClient::Get(const std::string& url, Done done, HttpOptions options) {
    return Start(url, std::move(done), options, nullptr, {});
}

HttpClient::RequestId HttpClient::Post(const std::string& url, std::string body, const std::string& contentType,
                                       Done done, HttpOptions options) {
    return Start(url, std::move(done), options, &body, contentType);
}

// Shared by Get and Post. A null body pointer means GET, so a POST with an empty body is still
// sent as a POST.
HttpClient::RequestId HttpClient::Start(const std::string& url, Done done, const HttpOptions& options,
                                        const std::string* body, const std::string& contentType) {
    auto t = std::make_unique<Impl::Transfer>();
    t->id = impl_->next++;
    t->done = std::move(done);
    t->cap = options.maxBodyBytes;
    const RequestId id = t->id;
    if (!IsHttpUrl(url)) {
        t->response.error = "not an http or https URL";
        // Queued instead of reported here, so the completion never runs before the caller has
        // received its id.
        impl_->refused.push_back(std::move(t));
        return id;
    }
    CURL* e = curl_easy_init();
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // The scheme check above sees only the first URL; this keeps a redirect from leading to
    // another protocol.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Ninefold/1.0");
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // Lets libcurl refuse early when the server announces too large a size; OnBody covers answers
    // of unannounced length. The bound keeps the cast within a 32-bit long.
    if (options.maxBodyBytes < static_cast<std::size_t>(1) << 31)
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE, static_cast<long>(options.maxBodyBytes));
    if (body) {
        // libcurl does not copy POSTFIELDS, so the option must point at the transfer's own copy,
        // not at the caller's string. The explicit size lets a body contain zero bytes.
        t->sent = *body;
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->sent.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->sent.size()));
        // No "Expect: 100-continue" round trip: a frame never waits on it, and small bodies need none.
        t->headers = curl_slist_append(t->headers, "Expect:");
        if (!contentType.empty()) t->headers = curl_slist_append(t->headers, ("Content-Type: " + contentType).c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    }
    curl_multi_add_handle(impl_->multi, e);
    impl_->transfers.push_back(std::move(t));
    return id;
}

// Looks in both lists, since a request may be under way or refused and not yet reported. An id
// found in neither changes nothing.
void HttpClient::Cancel(RequestId id) {
    auto drop = [id](std::vector<std::unique_ptr<Impl::Transfer>>& list, CURLM* multi) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if ((*it)->id == id) {
                if ((*it)->easy) {
                    curl_multi_remove_handle(multi, (*it)->easy);
                    curl_easy_cleanup((*it)->easy);
                }
                list.erase(it);
                return;
            }
    };
    drop(impl_->transfers, impl_->multi);
    drop(impl_->refused, impl_->multi);
}

void HttpClient::Poll() {
    // Ended transfers move to this local list, so completions can call Get, Post or Cancel without
    // disturbing the loop that runs them. Refused requests come first.
    std::vector<std::unique_ptr<Impl::Transfer>> ended = std::move(impl_->refused);
    impl_->refused.clear();
    if (!impl_->transfers.empty()) {
        int running = 0;
        curl_multi_perform(impl_->multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(impl_->transfers.begin(), impl_->transfers.end(),
                                   [&](auto& t) { return t->easy == msg->easy_handle; });
            if (it == impl_->transfers.end()) continue;
            // Must come before the handle is removed: removal invalidates the message, and cleanup
            // ends the handle Finish reads the status from.
            impl_->Finish(**it, msg->data.result);
            curl_multi_remove_handle(impl_->multi, (*it)->easy);
            curl_easy_cleanup((*it)->easy);
            (*it)->easy = nullptr;
            ended.push_back(std::move(*it));
            impl_->transfers.erase(it);
        }
    }
    // Completions may start new requests; those wait for the next poll.
    for (auto& t : ended)
        if (t->done) t->done(t->response);
}

std::size_t HttpClient::Pending() const { return impl_->transfers.size() + impl_->refused.size(); }

HttpClient& Http() {
    static HttpClient client;
    return client;
}

}  // namespace platform
