#pragma once
// A list of argument-free callbacks run together, which listeners join and leave by id.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class MulticastCallback {
public:
    using Id = uint64_t;
    Id Add(std::function<void()> fn) {
        entries_.emplace_back(++lastId_, std::move(fn));
        return lastId_;
    }
    void Remove(Id id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == id) {
                entries_.erase(it);
                return;
            }
    }
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    // A listener may leave (or clear the list) while it runs.
    void Invoke() {
        auto copy = entries_;
        for (auto& e : copy)
            if (e.second) e.second();
    }

private:
    std::vector<std::pair<Id, std::function<void()>>> entries_;
    Id lastId_ = 0;
};
