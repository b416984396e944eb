#pragma once
// The player's one-time answer to the data-consent question, under "GDPRConfirm".
// `firstShow` stays true until the player has answered (not merely seen the dialog), so a
// player who leaves without choosing is asked again; analytics writes nothing until then.
#include <string>

#include "platform/services/AnalyticsServices.h"

struct GDPRConfirm {
    bool firstShow = true;
    bool agree = true;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("firstShow", self.firstShow);
        v("agree", self.agree);
    }
};

class DataGDPRConfirm {
public:
    static constexpr const char* GDPRConfirmName = "GDPRConfirm";

    static DataGDPRConfirm& Instance();
    // Forget the loaded record (tests, a new run in the same process).
    static void Reset();

    void Init();
    bool GetGDPRFirstShow() const { return gdprConfirm.firstShow; }
    void SetGDPRFirstShow(bool first);
    bool GetGDPRAgreeState() const { return gdprConfirm.agree; }
    void SetGDPRAgreeState(bool agree);
    void Save();

    // The player's answer: stores both flags at once and opens or closes analytics.
    void Answer(bool agree);
    // What analytics may do with the answer stored now.
    platform::AnalyticsConsent Consent() const;

    GDPRConfirm gdprConfirm;
};
