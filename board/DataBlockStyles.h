#pragma once
// The fixed catalogue of the 43 shapes, in id order. Each rotation of a shape is its
// own entry; level files, saved trays and the spawner name pieces by these ids.
#include <cstdint>
#include <vector>

#include "board/BlockStyle.h"

class DataBlockStyles {
public:
    static constexpr int32_t kMinId = 1;
    static constexpr int32_t kMaxId = 43;

    DataBlockStyles();

    std::vector<BlockStyle> allBlockStyles;
    // Declared for the spawner's use; the filtered lists below are computed on demand.
    std::vector<BlockStyle> easyLevelStyles;
    std::vector<BlockStyle> mediumLevelStyles;
    std::vector<BlockStyle> hardLevelStyles;

    const std::vector<BlockStyle>& GetAllStyles() const { return allBlockStyles; }
    std::vector<BlockStyle> GetEasyLevelStyles() const { return Filter(ContainerLevel::easy); }
    std::vector<BlockStyle> GetMediumStyles() const { return Filter(ContainerLevel::medium); }
    std::vector<BlockStyle> GetHardStyles() const { return Filter(ContainerLevel::hard); }

    // The entry with this id; null, with a logged error naming `source`, for an id outside
    // the catalogue (a broken level text or saved game must not build an empty piece).
    const BlockStyle* FindStyle(int32_t id, const char* source = "shape lookup") const;

    // The shared catalogue, built on first use.
    static const DataBlockStyles& Shared();

private:
    std::vector<BlockStyle> Filter(ContainerLevel level) const;
};
