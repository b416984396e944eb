/*
 * Builds a message box with one button for each MsgBtnData it is given. The two Show overloads
 * that take plain callbacks make that data themselves and pass it to the third, which creates the
 * dialog, fills it and shows it. Afterwards they translate the labels of the finished buttons. A
 * press looks up its data by index, runs the callback and closes the dialog if it is still alive.
 */
#include "ui/ZeltoCommonMsgDialog.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Image.h"
#include "ui/UIUtils.h"

namespace {

// The fixed "Ok" and "Cancel" read in the player's language wherever the table has them. The
// question is modal and short-lived, so the label is translated once, when it opens.
void TranslateLabel(ZeltoCommonMsgDialog* d, size_t button, const char* term) {
    // The dialog is null when it could not be made, and the button is absent when BuildButtons
    // gave up early. Without a translation the English text from the button data stays.
    if (!d || button >= d->buttons.size() || !engine::Localization::HasTerm(term)) return;
    engine::Button* b = d->buttons[button].Get();
    if (auto* label = b ? b->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr)
        label->text = engine::Localization::Translate(term);
}

}  // namespace

ZeltoCommonMsgDialog* ZeltoCommonMsgDialog::Show(const std::string& title, const std::string& content,
                                                 std::function<void()> confirm, std::function<void()> cancel,
                                                 engine::GameObject* parent) {
    std::vector<MsgBtnData> datas;
    // The order matters: Cancel becomes buttons[0] and Ok buttons[1], the indexes TranslateLabel
    // is given below.
    datas.emplace_back(1, "Cancel", UIUtils::ColorWithHtmlStr("#A9A9A9"), std::move(cancel));
    datas.emplace_back(2, "Ok", UIUtils::ColorWithHtmlStr("#51C5C1"), std::move(confirm));
    ZeltoCommonMsgDialog* d = Show(title, content, datas, parent);
    TranslateLabel(d, 0, kCancelTerm);
    TranslateLabel(d, 1, kOkTerm);
    return d;
}

ZeltoCommonMsgDialog* ZeltoCommonMsgDialog::Show(const std::string& title, const std::string& content,
                                                 std::function<void()> confirm, engine::GameObject* parent) {
    std::vector<MsgBtnData> datas;
    datas.emplace_back(1, "Ok", UIUtils::ColorWithHtmlStr("#51C5C1"), std::move(confirm));
    datas.back().textSize = 35;
    ZeltoCommonMsgDialog* d = Show(title, content, datas, parent);
    TranslateLabel(d, 0, kOkTerm);
    return d;
}

ZeltoCommonMsgDialog* ZeltoCommonMsgDialog::Show(const std::string& title, const std::string& content,
                                                 const std::vector<MsgBtnData>& btnDatas, engine::GameObject* parent) {
    // Refused before anything is created, so no dialog without a button to press is left on
    // screen.
    if (btnDatas.empty()) {
        engine::Log::Warning("Msg dialog btnDatas is null");
        return nullptr;
    }
    ZeltoCommonMsgDialog* dialog = Create<ZeltoCommonMsgDialog>(parent, "ZeltoCommonMsgDialog");
    if (!dialog) return nullptr;
    // Text and buttons are in place before Show makes the dialog the current top view.
    dialog->SetContent(title, content);
    dialog->BuildButtons(btnDatas);
    dialog->Show(true);
    return dialog;
}

void ZeltoCommonMsgDialog::SetContent(const std::string& title, const std::string& content) {
    if (engine::Text* t = uiTitle.Get()) t->text = title;
    if (engine::Text* t = uiContent.Get()) t->text = content;
}

void ZeltoCommonMsgDialog::BuildButtons(const std::vector<MsgBtnData>& datas) {
    // The click handlers keep an index into this copy, not the data itself, so its order and size
    // must not change while the buttons are in use.
    btnDataList = datas;
    engine::HorizontalLayoutGroup* layout = btnLayoutGroup.Get();
    engine::Button* tpl = btnItem.Get();
    if (!layout || !tpl) {
        engine::Log::Error("ZeltoCommonMsgDialog \"" + gameObject()->name + "\" lacks its button template or layout");
        return;
    }
    // One or two buttons stand 50 apart; three or more move together to 10.
    layout->spacing = datas.size() < 3 ? 50.0f : 10.0f;
    // The handlers hold a reference instead of a bare this, so a press after the dialog is gone
    // finds null.
    engine::Ref<ZeltoCommonMsgDialog> self = this;
    for (size_t i = 0; i < btnDataList.size(); ++i) {
        const MsgBtnData& data = btnDataList[i];
        engine::GameObject* go = engine::GameObject::Instantiate(*tpl->gameObject(), layout->gameObject());
        go->transform().localScale = {1, 1, 1};
        go->SetActive(true);
        go->name = std::to_string(data.id);
        if (auto* img = go->GetComponent<engine::Image>()) img->SetColor(data.bgColor);
        if (auto* label = go->GetComponentInChildren<engine::Text>(true)) {
            label->text = data.text;
            label->fontSize = data.textSize;
            label->SetColor(data.textColor);
        }
        engine::Button* btn = go->GetComponent<engine::Button>();
        // A copy without a Button gets no entry in buttons, so later positions there fall behind
        // btnDataList; the handler's i still counts in btnDataList.
        if (!btn) continue;
        buttons.emplace_back(btn);
        btn->onClick.AddListener([self, i] {
            ZeltoCommonMsgDialog* d = self.Get();
            if (!d || !IsAlive(d)) return;
            MsgBtnData pressed = d->btnDataList[i];  // the callback may close the dialog
            pressed.SefeCallback();
            // The callback may already have closed the dialog, which marks its object for
            // destruction.
            if (IsAlive(d)) d->Close(true);
        });
    }
}

NF_LISTED_FIELDS_DEFINE(ZeltoCommonMsgDialog)
