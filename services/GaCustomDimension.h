#pragma once
// The custom-dimension values the player has earned, kept across runs under
// "Zelto_CustomDimension"; a value occurs at most once in its list.
#include <string>
#include <vector>

struct GaCustomDimension {
    std::vector<std::string> customDimension01;
    std::vector<std::string> customDimension02;
    std::vector<std::string> customDimension03;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("customDimension01", self.customDimension01);
        v("customDimension02", self.customDimension02);
        v("customDimension03", self.customDimension03);
    }
};
