/*
 * Registers the shell's components, loads the localisation table if it is still empty and applies
 * the language setting, all before the template is instantiated, because its components and label
 * texts are set up while it is being made.
 */
#include "shell/GameScene.h"

#include "platform/engine/App.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Canvas.h"
#include "shell/ShellComponents.h"
#include "ui/LanguageSetting.h"

engine::GameObject* BuildGameScene(engine::App& app) {
    RegisterShellComponents();
    // Labels translate themselves as the scene is made.
    if (engine::Localization::Terms().empty()) engine::Localization::Load();
    LanguageSetting::Apply();
    engine::GameObject* root = engine::Prefabs::Instantiate("GameScene");
    if (!root) {
        engine::Log::Error("BuildGameScene: Prefabs/GameScene could not be made; nothing to show");
        return nullptr;
    }
    engine::Canvas::ForceUpdateCanvases(&app.scene());
    return root;
}
