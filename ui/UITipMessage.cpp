/*
 * Shows a message for a moment: ShowReplacing closes the previous tip if it is still alive, then
 * sets the new text before Show, because Start reads it once and then starts the closing timer.
 */
#include "ui/UITipMessage.h"

void UITipMessage::Start() {
    if (message.empty()) engine::Log::Error("Message Text not input.");
    else if (engine::Text* t = uiMesgText.Get()) t->text = message;
    StartRoutine(CloseLater());
}

engine::Routine UITipMessage::CloseLater() {
    co_await engine::WaitSeconds(closeDelay);
    Close(true);
}

UITipMessage* UITipMessage::ShowReplacing(engine::GameObject* parent, const std::string& text, UITipMessage* previous) {
    if (previous && IsAlive(previous)) previous->Close(false);
    UITipMessage* tip = UIDialog::Create<UITipMessage>(parent, kResource);
    if (!tip) return nullptr;
    tip->SetMessageShow(text);
    tip->Show(true);
    return tip;
}

NF_LISTED_FIELDS_DEFINE(UITipMessage)
