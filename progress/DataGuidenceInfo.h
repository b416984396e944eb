#pragma once
// The first-play guidance flag.
struct DataGuidenceInfo {
    bool greenHands = false;  // true until the guide is closed during the first play

    static DataGuidenceInfo Default() { return DataGuidenceInfo{true}; }

    bool operator==(const DataGuidenceInfo&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("greenHands", self.greenHands);
    }
};
