#pragma once
// Stocks of the two props (PropType rotate = 1, refresh = 2).
struct DataPlayerProps {
    int rotate = 0;
    int refresh = 0;

    static constexpr int kNewPlayerStock = 5;
    static DataPlayerProps Default() { return DataPlayerProps{kNewPlayerStock, kNewPlayerStock}; }

    bool operator==(const DataPlayerProps&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("rotate", self.rotate);
        v("refresh", self.refresh);
    }
};
