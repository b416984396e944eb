#pragma once
// The house ads' download queue on the shared HTTP client: one transfer at a time, in queue
// order; a URL asked for again while it is queued or running gets one download and every
// callback. Text tasks deliver the body; file tasks store it under the cache folder as the MD5
// of the URL and deliver the path. A file is written to a temporary name, synced and renamed,
// so a kill or a full disk never leaves a broken file under the final name; a write failure is
// a failed download. Failed tasks are tried again `retry` more times, then dropped silently.
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AssetDownloader {
public:
    using Callback = std::function<void(const std::string&)>;
    struct DownloadTask {
        std::string url;
        bool isContent = false;
        float delay = 0;
        int retry = 0;
        std::string hashKey;
        bool disableCache = false;
    };

    static AssetDownloader& Instance();

    void Download(bool isContent, const std::string& url, float delay, int retry, bool disableCache, Callback callback);
    void DownloadContent(const std::string& url, float delay, int retry, Callback cb) {
        Download(true, url, delay, retry, false, std::move(cb));
    }
    void DownloadFile(const std::string& url, float delay, int retry, Callback cb) {
        Download(false, url, delay, retry, false, std::move(cb));
    }
    void DownloadFileDisableCache(const std::string& url, float delay, int retry, Callback cb) {
        Download(false, url, delay, retry, true, std::move(cb));
    }
    bool IsAssetCached(const std::string& url) const;
    std::string GetCachedAssetFilePath(const std::string& url) const;
    bool IsTaskExisted(const std::string& hashKey) const { return taskDict.count(hashKey) > 0; }
    bool isRunning = false;

    // The folder of cached files (inside the data folder unless set, for tests).
    std::filesystem::path CacheFolder() const;
    void SetCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
    // Forgets every task (a new run in the same process, tests).
    void Reset();
    // Writes bytes crash-safely (temporary file, sync, rename); false with a log line on failure.
    static bool WriteFileSafely(const std::filesystem::path& file, const std::string& bytes);

private:
    void DownloadAsset();
    void OnReqFinishCallback(bool isSuccess, const std::string& data);
    void RemoveCurrentTask();

    std::deque<DownloadTask> taskList;
    std::map<std::string, std::vector<Callback>> taskDict;
    std::filesystem::path cacheFolder_;
    std::uint64_t generation_ = 0;
};
