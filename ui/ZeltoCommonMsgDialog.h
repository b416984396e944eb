#pragma once
// The support library's message dialog: a title, a text and a row of buttons, each running
// its callback and then closing the dialog. Made from the template "ZeltoCommonMsgDialog".
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Text.h"
#include "ui/MsgBtnData.h"
#include "ui/ZeltoFloatDialog.h"

class ZeltoCommonMsgDialog : public engine::FieldsT<ZeltoCommonMsgDialog, ZeltoFloatDialog> {
public:
    static constexpr const char* kTypeName = "ZeltoCommonMsgDialog";

    engine::Ref<engine::Text> uiTitle;
    engine::Ref<engine::Text> uiContent;
    engine::Ref<engine::Button> btnItem;  // template of a button, inactive in the resource
    engine::Ref<engine::HorizontalLayoutGroup> btnLayoutGroup;
    std::vector<engine::Ref<engine::Button>> buttons;
    std::vector<MsgBtnData> btnDataList;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("uiTitle", s.uiTitle...);
        v("uiContent", s.uiContent...);
        v("btnItem", s.btnItem...);
        v("btnLayoutGroup", s.btnLayoutGroup...);
    }

    ZeltoCommonMsgDialog() = default;
    NF_LISTED_FIELDS(ZeltoCommonMsgDialog);

    static constexpr const char* kOkTerm = "ADS_TEXT_MSG_OK";
    static constexpr const char* kCancelTerm = "ADS_TEXT_MSG_CANCEL";

    // "Cancel" (grey) and "Ok" (teal), labelled in the player's language.
    static ZeltoCommonMsgDialog* Show(const std::string& title, const std::string& content,
                                      std::function<void()> confirm, std::function<void()> cancel,
                                      engine::GameObject* parent);
    // "Ok" alone.
    static ZeltoCommonMsgDialog* Show(const std::string& title, const std::string& content,
                                      std::function<void()> confirm, engine::GameObject* parent);
    // Null (and a warning) when there are no buttons.
    static ZeltoCommonMsgDialog* Show(const std::string& title, const std::string& content,
                                      const std::vector<MsgBtnData>& btnDatas, engine::GameObject* parent);
    using ZeltoFloatDialog::Show;

    void SetContent(const std::string& title, const std::string& content);
    void BuildButtons(const std::vector<MsgBtnData>& datas);
};
