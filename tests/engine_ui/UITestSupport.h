#pragma once
// Shared set-up for the UI tests: an App, a known screen and camera, and small makers.
#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/UIComponents.h"

namespace uitest {

using namespace engine;

class UITest : public ::testing::Test {
protected:
    UITest() {
        Screen::Set(1080, 1920, 160);
        Camera::main().orthographicSize = 5;
        Camera::main().position = {0, 0};
        RegisterUIComponents();
    }
    ~UITest() override {
        Screen::Set(1080, 1920, 160);
        Camera::main().position = {0, 0};
    }

    Canvas* MakeCanvas(const char* name, RenderMode mode = RenderMode::ScreenSpaceOverlay, int order = 0,
                       GameObject* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        auto* c = g->AddComponent<Canvas>();
        c->renderMode = mode;
        c->sortingOrder = order;
        c->Refresh();
        return c;
    }

    // An image whose centre sits at `pos` (canvas units from the parent's centre).
    Image* MakeImage(GameObject* parent, const char* name, Vec2 pos, Vec2 size, bool raycast = true) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform().anchoredPosition = pos;
        g->transform().sizeDelta = size;
        auto* img = g->AddComponent<Image>();
        img->raycastTarget = raycast;
        return img;
    }

    App app;
};

}  // namespace uitest
