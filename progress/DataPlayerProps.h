#pragma once
// Stocks of the two props (PropType rotate = 1, refresh = 2).
#include <string>
#include <vector>

#include "services/Counter.h"

struct DataPlayerProps {
    int rotate = 0;
    int refresh = 0;

    static constexpr int kNewPlayerStock = 5;
    static DataPlayerProps Default() { return DataPlayerProps{kNewPlayerStock, kNewPlayerStock}; }
    // On load: a stock outside 0 to counter::kMax takes a new player's.
    void ResetInsaneFields(std::vector<std::string>& problems) {
        counter::Keep("rotate", rotate, kNewPlayerStock, problems);
        counter::Keep("refresh", refresh, kNewPlayerStock, problems);
    }

    bool operator==(const DataPlayerProps&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("rotate", self.rotate);
        v("refresh", self.refresh);
    }
};
