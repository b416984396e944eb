#pragma once
// The stage of the house-ad dialogs: the ad managers' scene with a canvas the ad logic opens its
// dialogs on, the shell's components, English texts, the test's own device, and an analytics
// service that records the house-ad clicks.
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdLogicManager.h"
#include "ads/SelfAd.h"
#include "platform/engine/Localization.h"
#include "platform/services/DeviceServices.h"
#include "services/ServiceHub.h"
#include "shell/ShellComponents.h"
#include "tests/ads/AdsFixture.h"

class HouseAdDialogsFixture : public AdsFixture {
protected:
    engine::GameObject* canvas = nullptr;
    AdLogicManager* logic = nullptr;
    HouseAdClicks analytics;
    std::unique_ptr<ScopedService<Analytics>> analyticsScope;

    void SetUpStage(std::unique_ptr<platform::DeviceServices> device) {
        AdsFixture::SetUp();
        analyticsScope = std::make_unique<ScopedService<Analytics>>(Services().analytics, analytics);
        RegisterShellComponents();
        ASSERT_TRUE(engine::Localization::Load());
        engine::Localization::SetLanguage("English");
        platform::SetDevice(std::move(device));
        SelfAd::Instance().Reset();
        canvas = engine::GameObject::Create("Canvas");
        logic = AdLogicManager::Instance();
        logic->canvasGo = canvas;
    }
    void TearDown() override {
        SelfAd::Instance().Reset();
        platform::SetDevice(nullptr);
        analyticsScope.reset();
        AdsFixture::TearDown();
    }
};
