/*
 * Keeps one shared consent record, loaded from player prefs on the first Instance() call; the
 * plain setters only store a flag, while Answer also passes the resulting consent state on to
 * analytics.
 */
#include "services/DataGDPRConfirm.h"

#include <memory>

#include "progress/ZeltoPlayerPrefs.h"

namespace {
std::unique_ptr<DataGDPRConfirm>& Slot() {
    static std::unique_ptr<DataGDPRConfirm> s;
    return s;
}
}  // namespace

DataGDPRConfirm& DataGDPRConfirm::Instance() {
    auto& s = Slot();
    if (!s) {
        s = std::make_unique<DataGDPRConfirm>();
        s->Init();
    }
    return *s;
}

void DataGDPRConfirm::Reset() { Slot().reset(); }

void DataGDPRConfirm::Init() {
    gdprConfirm = ZeltoPlayerPrefs::LoadFromJson<GDPRConfirm>(GDPRConfirmName).value_or(GDPRConfirm{});
    // Writes the record back at once, so a first run leaves the defaults stored.
    Save();
}

void DataGDPRConfirm::SetGDPRFirstShow(bool first) {
    gdprConfirm.firstShow = first;
    Save();
}

void DataGDPRConfirm::SetGDPRAgreeState(bool agree) {
    gdprConfirm.agree = agree;
    Save();
}

void DataGDPRConfirm::Save() { ZeltoPlayerPrefs::SaveJsonData(GDPRConfirmName, gdprConfirm); }

void DataGDPRConfirm::Answer(bool agree) {
    gdprConfirm.agree = agree;
    gdprConfirm.firstShow = false;
    Save();
    platform::SetAnalyticsConsent(Consent());
}

// While firstShow is true the default agree = true counts for nothing: the result is Unknown, not
// Granted.
platform::AnalyticsConsent DataGDPRConfirm::Consent() const {
    if (gdprConfirm.firstShow) return platform::AnalyticsConsent::Unknown;
    return gdprConfirm.agree ? platform::AnalyticsConsent::Granted : platform::AnalyticsConsent::Refused;
}
