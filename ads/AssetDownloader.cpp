/*
 * Runs queued downloads one at a time: Download queues a task, DownloadAsset sends the front one,
 * and OnReqFinishCallback delivers, retries or drops it and then starts the next. The list holds
 * the order and the dictionary holds the waiting callbacks under the same hash key, so both must
 * change together. The front task stays in the list during its transfer, which is how the answer
 * finds it.
 */
#include "ads/AssetDownloader.h"
#include "platform/engine/FileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"
#include "platform/services/HttpClient.h"
#include "services/Utils.h"
#include "services/ZeltoLog.h"

namespace fs = std::filesystem;

AssetDownloader& AssetDownloader::Instance() {
    static AssetDownloader instance;
    return instance;
}

fs::path AssetDownloader::CacheFolder() const {
    return cacheFolder_.empty() ? engine::DefaultDataDir() / "house_ads" : cacheFolder_;
}

void AssetDownloader::Reset() {
    taskList.clear();
    taskDict.clear();
    isRunning = false;
    ++generation_;  // answers of transfers still under way are ignored
}

bool AssetDownloader::IsAssetCached(const std::string& url) const {
    std::error_code ec;
    // The error_code overload makes a file system error count as not cached instead of throwing.
    // The name is the same MD5 of the URL that Download stores as hashKey.
    return fs::is_regular_file(CacheFolder() / Utils::Md5Sum(url), ec);
}

std::string AssetDownloader::GetCachedAssetFilePath(const std::string& url) const {
    return IsAssetCached(url) ? (CacheFolder() / Utils::Md5Sum(url)).string() : std::string();
}

bool AssetDownloader::WriteFileSafely(const fs::path& file, const std::string& bytes) {
    std::string error;
    if (engine::ReplaceFile(file, bytes, error, ".part")) return true;
    ZeltoLog::Warning("AssetDownloader: " + error);
    return false;
}

void AssetDownloader::Download(bool isContent, const std::string& url, float delay, int retry, bool disableCache,
                               Callback callback) {
    const std::string key = Utils::Md5Sum(url);
    // A joining request only adds its callback; the retry count stays that of the first request.
    if (auto it = taskDict.find(key); it != taskDict.end()) {
        ZeltoLog::Debug("AssetDownloader Task already existed, url: " + url);
        it->second.push_back(std::move(callback));
        return;
    }
    taskList.push_back({url, isContent, delay, retry, key, disableCache});
    taskDict[key].push_back(std::move(callback));
    if (!isRunning) DownloadAsset();
}

void AssetDownloader::DownloadAsset() {
    if (isRunning || taskList.empty()) return;
    isRunning = true;
    const DownloadTask& task = taskList.front();
    // The lambda keeps the number current at sending. Reset raises the member, so a late answer no
    // longer matches and cannot be taken for the result of a newer front task.
    const std::uint64_t generation = generation_;
    platform::HttpOptions options;
    options.connectTimeoutMs = 3000;
    options.totalTimeoutMs = 20000;
    // 8 shifted left by 20 is 8 * 1048576 = 8388608 bytes, the largest body accepted.
    options.maxBodyBytes = 8u << 20;
    platform::Http().Get(task.url, [this, generation](const platform::HttpResponse& r) {
        if (generation != generation_) return;
        if (!r.ok) ZeltoLog::Warning("AssetDownloader: " + r.error);
        OnReqFinishCallback(r.ok, r.body);
    }, options);
}

void AssetDownloader::RemoveCurrentTask() {
    if (taskList.empty()) return;
    taskDict.erase(taskList.front().hashKey);
    taskList.pop_front();
}

void AssetDownloader::OnReqFinishCallback(bool isSuccess, const std::string& data) {
    if (taskList.empty()) {
        isRunning = false;
        return;
    }
    DownloadTask& task = taskList.front();
    std::string delivered;
    if (isSuccess && !task.isContent) {
        const fs::path file = CacheFolder() / task.hashKey;
        if (WriteFileSafely(file, data)) delivered = file.string();
        else isSuccess = false;  // a file that could not be stored is a failed download
    } else if (isSuccess) {
        delivered = data;
    }
    if (isSuccess) {
        // The callbacks are moved out before the task and its entry are erased, and isRunning is
        // cleared before they run. A callback may therefore call Download, even for the same URL,
        // and gets a fresh task.
        std::vector<Callback> waiting = std::move(taskDict[task.hashKey]);
        RemoveCurrentTask();
        isRunning = false;
        for (auto& cb : waiting)
            if (cb) cb(delivered);
    } else if (task.retry <= 0) {
        RemoveCurrentTask();
        isRunning = false;
    } else {
        // The task stays at the front, so it is sent again before the others. With retry 2 it
        // fails, goes to 1, fails, goes to 0, and the third failure drops it: three transfers in
        // all.
        --task.retry;
        isRunning = false;
    }
    // If a callback has already started a transfer, isRunning is true and this call returns at
    // once.
    DownloadAsset();
}
