#pragma once
// Months whose daily challenges were all completed and rewarded.
#include <vector>

#include "services/OrderedMap.h"

struct DataChallengeMonthlyRecord {
    OrderedMap<int, std::vector<int>> monthlyDic;  // year -> months
    int monthlyRewrd = 0;  // stored, not used

    bool operator==(const DataChallengeMonthlyRecord&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("monthlyDic", self.monthlyDic);
        v("monthlyRewrd", self.monthlyRewrd);
    }
};
