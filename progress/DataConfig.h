#pragma once
// Constants shared across the game: board geometry, score sections, image-name patterns,
// level resource paths and the preference-store keys of the game's records.
class DataConfig {
public:
    // Keys of the game's records, in the order PlayerManager declares them.
    static constexpr const char* Prefs_PlayerInfo = "PlayerInfo";
    static constexpr const char* Prefs_SudokuLevel = "SudokuLevel";
    static constexpr const char* Prefs_DailyLevelInfo = "DailyLevelsRecord";
    static constexpr const char* Prefs_DailyTaskInfo = "DailyTaskInfo";
    static constexpr const char* Prefs_GuidenceInfo = "GuidenceInfo";
    static constexpr const char* Prefs_PropInfo = "PropInfo";
    static constexpr const char* Prefs_PlayerRank = "PlayerRank";
    static constexpr const char* Prefs_PlayerRewardInfo = "PhaseRewardInfo";
    static constexpr const char* Prefs_ScoreRecord = "PlayerScoreRecord";
    static constexpr const char* Prefs_MonthlyChallengeRecord = "Prefs_MonthlyChallengeRecord";
    static constexpr const char* Prefs_JigsawLevelData = "Prefs_JigsawLevel";

    // Board cell size and spacing, in canvas units.
    static constexpr float blockMapSize = 144.0f;
    static constexpr float blockMapSpacing = 7.8f;
    // Size of one block of a piece in the tray. The jigsaw sets it to blockMapSize while it
    // builds its pieces and puts it back; nothing else changes it.
    static inline float blockSize = 56.0f;

    // Width of one score section.
    static constexpr int recordInterval = 100;

    // Challenge modes; equal to the GameMode values.
    static constexpr int Id_ScoreMode = 1;
    static constexpr int Id_CollectMode = 2;
    static constexpr int Id_ClearMode = 3;
    static constexpr int Id_ObstacleMode = 4;

    static constexpr const char* Img_TrophysPreName = "1x-trophy_";
    static constexpr int Int_Jigsaw_LevelStartUnlockScore = 4000;
    // {0} is the puzzle file id.
    static constexpr const char* Img_MaskName = "jigsaw_img_{0}";
    static constexpr const char* Img_CoverName = "jigsaw_img_c{0}";
    // The content pack that holds both pictures of every puzzle (it may arrive after start).
    static constexpr const char* Pack_JigsawPictures = "jigsaw";

    static constexpr const char* Res_CollectChallengeLevelPath = "Config/CollectChallengeLevels/CollectLevel";
    static constexpr const char* Res_ClearChallengeLevelPath = "Config/ClearChallengeLevels/ClearLevel";
    static constexpr const char* Res_ObstacleChallengeLevelPath = "Config/ObstacleChallengeLevels/ObstacleLevel";
    static constexpr const char* Res_PuzzleLevelPath = "Config/PuzzleLevels/P_level";
    static constexpr const char* Res_TutorialLevelPath = "Config/TutorialsLevels/TutorialsLevel";
    static constexpr const char* Res_PhaseRewardConfigPath = "Config/RewardConfig/PhaseRewardConfig";
};
