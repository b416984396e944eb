#include "platform/engine/DrawList.h"

namespace engine {
namespace {

// Without a backend (unit tests) text is measured with a fixed average advance, which is
// enough for layout decisions to be stable.
class ApproxMetrics : public FontMetrics {
public:
    Vec2 Measure(const std::string& utf8, float fontSize, bool bold) override {
        size_t glyphs = 0;
        for (unsigned char ch : utf8)
            if ((ch & 0xC0) != 0x80) ++glyphs;
        return {glyphs * fontSize * (bold ? 0.6f : 0.55f), fontSize * 1.2f};
    }
};

FontMetrics* g_metrics = nullptr;
}  // namespace

FontMetrics* FontMetrics::Current() {
    static ApproxMetrics approx;
    return g_metrics ? g_metrics : &approx;
}

void FontMetrics::SetCurrent(FontMetrics* metrics) { g_metrics = metrics; }

}  // namespace engine
