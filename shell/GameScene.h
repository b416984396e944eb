#pragma once
// The game's scene: the template "GameScene" (canvases, screens, the entry object) made live
// in the app's scene. Its entry object starts everything up as it is made.
namespace engine {
class App;
class GameObject;
}

// The scene's root object, or null (logged) when the template is missing.
engine::GameObject* BuildGameScene(engine::App& app);
