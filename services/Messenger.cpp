/*
 * Backs the header's templates with one mutex and one table of listener lists keyed by message
 * name, both created on first use. The mutex is not recursive, so listeners must run with it
 * released, as Broadcast() does.
 */
#include "services/Messenger.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

std::string Messenger::Demangle(const char* mangled) {
    int status = 0;
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && text ? text : mangled;
    std::free(text);
    return out;
}

std::mutex& Messenger::Mutex() {
    static std::mutex m;
    return m;
}

std::unordered_map<std::string, std::unique_ptr<Messenger::ListenersBase>>& Messenger::Table() {
    static std::unordered_map<std::string, std::unique_ptr<ListenersBase>> table;
    return table;
}

void Messenger::Cleanup() {
    std::lock_guard lock(Mutex());
    auto& table = Table();
    for (auto it = table.begin(); it != table.end();) {
        bool permanent = std::find(permanentMessages.begin(), permanentMessages.end(), it->first) !=
                         permanentMessages.end();
        // erase() returns the entry after the removed one, so the loop never advances an
        // invalidated iterator.
        it = permanent ? std::next(it) : table.erase(it);
    }
}

size_t Messenger::ListenerCount(const std::string& eventType) {
    std::lock_guard lock(Mutex());
    auto it = Table().find(eventType);
    return it == Table().end() || !it->second ? 0 : it->second->Count();
}
