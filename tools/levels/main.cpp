// ninefold-levels: the level designers' check and preview of level texts.
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "levels/GameScoreBot.h"
#include "levels/LevelsTool.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The score challenge's simple player, made on first use in the tool's scene; its records
    // and level copies live in a folder of its own, removed at the end.
    std::filesystem::path work;
    std::unique_ptr<GameScoreBot> bot;
    const engine::App* botApp = nullptr;
    LevelsTool::SetScorePlayer([&](const std::string& text, uint32_t seed) {
        // The rounds' own notes (starts, wins, dialogs with no screen) would bury the report;
        // their warnings and errors still show.
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        if (!bot || botApp != engine::App::Current()) {
            bot.reset();
            if (work.empty()) {
                std::string tmpl = (std::filesystem::temp_directory_path() / "ninefold-levels-XXXXXX").string();
                if (mkdtemp(tmpl.data())) work = tmpl;
            }
            bot = std::make_unique<GameScoreBot>(work);
            botApp = engine::App::Current();
        }
        const GameScoreBot::Round r = bot->Play(text, seed);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        return LevelsTool::ScoreRound{r.won, r.score, r.moves};
    });
    const int code = LevelsTool::Run(args, std::cout, std::cerr);
    bot.reset();
    // The bot's store is written out and let go before its folder goes.
    engine::SetPrefs(nullptr);
    engine::PrefsStore::WaitForWrites();
    if (!work.empty()) std::filesystem::remove_all(work);
    return code;
}
