/*
 * Gives each UI test a fresh data folder, registered components, a sound device that only records,
 * and an App that moves when the test says so. SetUp installs the recorder as the current device
 * and TearDown detaches it, so code under test reaches it through the engine while the test reads
 * it as a member. A test builds views with Make, drives them with Frames or PressBack, and then
 * reads the recorded calls or the counters of a CountingView.
 */
#pragma once
// Shared set-up for the ui/ tests: an App with the framework's components registered, a
// preference store in a temporary folder, a recording sound device, and small makers of
// views with or without an opening/closing animation.
#include "support/FreshStore.h"
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Animator.h"
#include "platform/engine/App.h"
#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/Screen.h"
#include "ui/UIDialog.h"
#include "ui/UIFloatDialog.h"
#include "ui/UIFrameworkComponents.h"

namespace uitest {

// Remembers what the game asked the sound output to do.
class RecordingAudio : public engine::AudioDevice {
public:
    struct Call {
        std::string what, name;
        bool loop = false;
    };
    // Calls of all kinds share one list in the order they were made, so a test can also check, for
    // example, that a stop came before the next music.
    std::vector<Call> calls;
    void PlayMusic(const std::string& name, bool loop) override { calls.push_back({"music", name, loop}); }
    void StopMusic() override { calls.push_back({"stop", "", false}); }
    // The float argument is dropped, so tests cannot check it through this recorder.
    void PlayEffect(const std::string& name, float) override { calls.push_back({"effect", name, false}); }
    void PreloadEffect(const std::string& name) override { calls.push_back({"preload", name, false}); }
    std::vector<std::string> Effects() const {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (c.what == "effect") out.push_back(c.name);
        return out;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& c : calls) n += c.what == what;
        return n;
    }
};

// Counts the hooks a view goes through.
template <class Base>
class CountingView : public engine::ComponentT<CountingView<Base>, Base> {
public:
    static constexpr const char* kTypeName = "CountingView";
    int beforeShow = 0, afterShow = 0, beforeClose = 0, afterClose = 0;
    // The overrides count and do not call Base, so whatever Base does in these four hooks does not
    // happen in a CountingView.
    void BeforeShow() override { ++beforeShow; }
    void AfterShow() override { ++afterShow; }
    void BeforeClose() override { ++beforeClose; }
    void AfterClose() override { ++afterClose; }
};
using TestScreen = CountingView<UIDialog>;
using TestFloat = CountingView<UIFloatDialog>;

class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = nf_test::UseFreshDataDir("ui");
        ASSERT_FALSE(dir.empty());
        RegisterUIFrameworkComponents();
        engine::AudioDevice::SetCurrent(&audio);
    }
    void TearDown() override {
        engine::AudioDevice::SetCurrent(nullptr);
        engine::Input::Reset();
        // The current store is replaced before the folder is deleted, so the earlier store is no
        // longer in use when its files go.
        engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "unused" / "prefs.json"));
        std::filesystem::remove_all(dir);
    }

    static const nlohmann::json& PopupController() {
        // "Open" grows from half size in 0.2 s, "Close" shrinks back in 0.2 s.
        static const nlohmann::json c = nlohmann::json::parse(R"({
          "clips": {
            "Open":  { "length": 0.2, "curves": [ { "path": "", "prop": "scale", "keys": [[0, [0.5, 0.5]], [0.2, [1, 1]]] } ] },
            "Close": { "length": 0.2, "curves": [ { "path": "", "prop": "scale", "keys": [[0, [1, 1]], [0.2, [0.5, 0.5]]] } ] } },
          "layers": [ { "states": { "Open": "Open", "Close": "Close" } } ] })");
        return c;
    }

    template <class T>
    T* Make(const std::string& name, engine::GameObject* parent = nullptr, bool animated = false) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        T* view = go->AddComponent<T>();
        // The branch is decided at compile time because a T that is not a UIDialog need not have
        // an anim member. For such a T the animated flag has no effect.
        if constexpr (std::is_base_of_v<UIDialog, T>) {
            if (!animated) return view;
            auto* a = go->AddComponent<engine::Animator>();
            a->SetController(PopupController(), "test popup");
            view->anim = a;
        }
        return view;
    }

    void Frames(int n) { app.Run(n); }
    void PressBack() {
        // The key is queued first so that the single tick of 1/60 s that follows can handle it.
        engine::Input::QueueKey(engine::KeyCode::Back);
        app.Tick(1.0f / 60.0f);
    }

    std::filesystem::path dir;
    // Members are destroyed in reverse order, so app goes before the audio device declared ahead
    // of it.
    RecordingAudio audio;
    engine::App app;
};

}  // namespace uitest
