#pragma once
// The player's rank; the icon name follows from it and is written for readers of the save.
#include <string>

struct DataPlayerRank {
    int rank = 0;

    std::string rankIcon() const { return "1x-img_trophy0" + std::to_string(rank); }

    static DataPlayerRank Default() { return DataPlayerRank{1}; }

    bool operator==(const DataPlayerRank&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("rank", self.rank);
    }
    template <class V>
    void Properties(V& v) const {
        v("rankIcon", rankIcon());
    }
};
