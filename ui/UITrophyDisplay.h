#pragma once
// The monthly trophies of the year: twelve months, lit for each month whose daily
// challenges were all completed. A full-screen view; it goes back to the daily challenges,
// or to the home screen when it was shown over it.
#include <map>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "services/DateTime.h"
#include "ui/UIDialog.h"
#include "ui/UITrophyItem.h"

class UITrophyDisplay : public engine::FieldsT<UITrophyDisplay, UIDialog> {
public:
    static constexpr const char* kTypeName = "UITrophyDisplay";
    static constexpr const char* kItemResource = "ItemTrophy";

    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::GameObject> trophyManagerTF;
    DateTime date;
    bool init = false;
    std::map<int, engine::Ref<UITrophyItem>> allTrophyDic;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("btnClose", s.btnClose...);
        v("trophyManagerTF", s.trophyManagerTF...);
    }

    UITrophyDisplay() = default;
    NF_LISTED_FIELDS(UITrophyDisplay);

    void BeforeShow() override;
    void DoAfterClose() override;
    void BackKey() override;
    void OnBtnClose();
    // Lights the months won in the year of `date`.
    void RefreshTrophies();

private:
    void Build();
};
