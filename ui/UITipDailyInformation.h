#pragma once
// One calendar day's card: the three challenges (score, collect, clear), each played or still
// open, and the coin balance. Play asks for an interstitial, closes the card and starts that
// challenge of that day.
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "services/DateTime.h"
#include "ui/UIFloatDialog.h"

class UITipDailyInformation : public engine::FieldsT<UITipDailyInformation, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipDailyInformation";
    static constexpr const char* kResource = "UIDailyInformation";

    engine::Ref<engine::Text> textCoin;
    engine::Ref<engine::Button> closeBtn;
    std::vector<engine::Ref<engine::Button>> btnsPlay;
    std::vector<engine::Ref<engine::GameObject>> btnsUndone;
    std::vector<engine::Ref<engine::GameObject>> btnsDone;
    engine::Ref<engine::Text> textDate;  // the day shown in the header
    DateTime date;
    int levelIndex = 0;
    bool wathcAdPlay = false;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("textCoin", s.textCoin...);
        v("closeBtn", s.closeBtn...);
        v("btnsPlay", s.btnsPlay...);
        v("btnsUndone", s.btnsUndone...);
        v("btnsDone", s.btnsDone...);
        v("textDate", s.textDate...);
    }

    UITipDailyInformation() = default;
    NF_LISTED_FIELDS(UITipDailyInformation);

    void SetLevelIndex(const DateTime& day, int index) {
        date = day.Date();
        levelIndex = index;
    }
    void BeforeShow() override;
    void OnBtnPlay(int modeId);
    void OnBtnClose();
};
