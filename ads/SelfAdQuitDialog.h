#pragma once
// The quit dialog with a house ad: the campaign's picture (a click opens its store page),
// "Exit" sends the app to the background, the close and "more" buttons only close. Made from
// the template "ZeltoAdQuit"; the plain quit window stands in when no campaign is ready.
#include <memory>

#include "ads/SelfAdCampaign.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "ui/ZeltoFloatDialog.h"

class SelfAdQuitDialog : public engine::FieldsT<SelfAdQuitDialog, ZeltoFloatDialog> {
public:
    static constexpr const char* kTypeName = "SelfAdQuitDialog";

    engine::Ref<engine::GameObject> boxRectTrans;  // leaves room for the banner
    engine::Ref<engine::Image> uiAdImage;
    engine::Ref<engine::Button> uiCloseBtn;
    engine::Ref<engine::Button> uiMoreBtn;
    engine::Ref<engine::Button> uiExitBtn;
    engine::Ref<engine::Button> uiAdImg;          // the button on the picture
    bool isPortrait = true;
    std::shared_ptr<SelfAdCampaign> adUnit;
    engine::Ref<engine::GameObject> uiChild;      // the picture area, shown once the picture is set

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("boxRectTrans", s.boxRectTrans...);
        v("uiAdImage", s.uiAdImage...);
        v("uiCloseBtn", s.uiCloseBtn...);
        v("uiMoreBtn", s.uiMoreBtn...);
        v("uiExitBtn", s.uiExitBtn...);
        v("uiAdImg", s.uiAdImg...);
        v("isPortrait", s.isPortrait...);
        v("uiChild", s.uiChild...);
    }

    SelfAdQuitDialog() = default;
    NF_LISTED_FIELDS(SelfAdQuitDialog);

    void SetAd(std::shared_ptr<SelfAdCampaign> campaign) { adUnit = std::move(campaign); }
    void ShowQuitDialog();
    void OnCancelBtn();
    void OnExitBtn();
    void OnAdClick();

protected:
    void Awake() override;
    void BeforeShow() override;

private:
    void OnSetTextureFinish();
};
