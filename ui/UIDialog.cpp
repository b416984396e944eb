#include "ui/UIDialog.h"

#include <nlohmann/json.hpp>


void UIDialog::PlaceFilling(engine::GameObject* go) {
    engine::RectTransform& rt = go->transform();
    rt.SetLocalPosition({0, 0, 0});
    rt.localScale = {1, 1, 1};
    rt.sizeDelta = {0, 0};
}


bool UIDialog::IsClosing() const { return state >= ReadyState::WILL_CLOSE && state <= ReadyState::HIDDEN; }

bool UIDialog::CanAnimate(const char* stateName) const {
    engine::Animator* a = anim.Get();
    return a && isPlayAnim && a->HasState(stateName) && gameObject()->activeInHierarchy();
}

void UIDialog::Show(bool playAnim) {
    if (!IsAlive(this)) return;
    gameObject()->SetActive(true);
    AdaptiveScreen();
    sonDialog.Reset();
    ClearFloatSonDialog();
    MakeRelationship();
    if (engine::Animator* a = anim.Get()) {
        a->SetEnabled(false);
        if (a->HasState(OPEN_ANIM_NAME)) a->Play(OPEN_ANIM_NAME, 0, 0);
        a->Sample();
    }
    isPlayAnim = playAnim;
    if (state != ReadyState::READY) {
        state = ReadyState::READY;
        RunStateMachine();
    }
}

void UIDialog::Close(bool playAnim) {
    // A second close while one runs would repeat its callbacks (a double tap starting two games).
    if (IsClosing() || finishingClose_ || !IsAlive(this)) return;
    if (engine::Animator* a = anim.Get()) a->SetEnabled(false);
    isPlayAnim = playAnim;
    state = ReadyState::WILL_CLOSE;
    RunStateMachine();
}

void UIDialog::DoAfterClose() {
    // The callbacks and AfterClose ran in the closing step; what is left is the hand-over.
    if (ZeltoView* son = Alive(sonDialog)) son->Show(true);
    else if (ZeltoView* parent = Alive(parentDialog)) parent->Show(true);
}

void UIDialog::BackKey() {
    if (!HasFloatSon()) Close(true);
}

void UIDialog::LateUpdate() {
    if (state != ReadyState::IDLE) RunStateMachine();
}

void UIDialog::RunStateMachine() {
    // Steps may call back into Show or Close, which run the machine themselves; the loop
    // always continues from the state as it is now.
    for (int guard = 0; guard < 32 && Step(); ++guard) {
    }
}

bool UIDialog::Step() {
    engine::Animator* a = anim.Get();
    switch (state) {
        case ReadyState::IDLE:
            return false;
        case ReadyState::READY:
            gameObject()->SetActive(true);
            if (beforeShowCallback) beforeShowCallback();
            if (state != ReadyState::READY) return true;
            BeforeShow();
            if (state != ReadyState::READY) return true;
            state = ReadyState::OPEN_ANIM_START;
            return true;
        case ReadyState::OPEN_ANIM_START:
            state = ReadyState::OPEN_ANIM_PLAYING;
            if (CanAnimate(OPEN_ANIM_NAME)) {
                a->SetEnabled(true);
                a->Play(OPEN_ANIM_NAME);
                return true;
            }
            // Shown without its animation: rest on the opening's last pose, not its first.
            if (a && a->HasState(OPEN_ANIM_NAME)) {
                a->Play(OPEN_ANIM_NAME, 0, 1);
                a->Sample();
            }
            state = ReadyState::OPEN_ANIM_COMPLETE;
            return true;
        case ReadyState::OPEN_ANIM_PLAYING:
            if (!a || !a->IsInState(OPEN_ANIM_NAME) || a->NormalizedTime() >= 1) {
                state = ReadyState::OPEN_ANIM_COMPLETE;
                return true;
            }
            return false;
        case ReadyState::OPEN_ANIM_COMPLETE:
            state = ReadyState::IDLE;
            AfterShow();
            if (state == ReadyState::IDLE && afterShowCallback) afterShowCallback();
            return state != ReadyState::IDLE;
        case ReadyState::WILL_CLOSE:
            if (beforeCloseCallback) beforeCloseCallback();
            if (state != ReadyState::WILL_CLOSE) return true;
            BeforeClose();
            if (state != ReadyState::WILL_CLOSE) return true;
            state = ReadyState::CLOSE_ANIM_START;
            return true;
        case ReadyState::CLOSE_ANIM_START:
            if (CanAnimate(CLOSE_ANIM_NAME)) {
                a->SetEnabled(true);
                a->Play(CLOSE_ANIM_NAME);
                state = ReadyState::CLOSE_ANIM_PLAYING;
            } else {
                state = ReadyState::CLOSE_ANIM_COMPLETE;
            }
            return true;
        case ReadyState::CLOSE_ANIM_PLAYING:
            if (!a || !a->IsInState(CLOSE_ANIM_NAME) || a->NormalizedTime() >= 1) {
                state = ReadyState::CLOSE_ANIM_COMPLETE;
                return true;
            }
            return false;
        case ReadyState::CLOSE_ANIM_COMPLETE:
            // Hidden and idle before anything else runs: a floating dialog is destroyed only at
            // the end of the frame, and until then it must neither show nor take the back key.
            state = ReadyState::HIDDEN;
            Step();
            finishingClose_ = true;
            DoSignOut();
            AfterClose();
            RunOnce(afterCloseCallback);
            finishingClose_ = false;
            DoAfterClose();
            return state != ReadyState::IDLE;
        case ReadyState::HIDDEN:
            gameObject()->SetActive(false);
            state = ReadyState::IDLE;
            return false;
    }
    return false;
}

NF_LISTED_FIELDS_DEFINE(UIDialog)
