// A hint string of any content parsed into a layout, laid out and placed, with a
// renderer of four colours and three templates whose text measure is the
// character count. Every outcome is a layout or the markup's error; inputs
// beyond 1 MB are not hints.
#include "core/codepage.h"
#include "visuals/hint_layout.h"
#include "visuals/hint_markup.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

class TFuzzHints : public vialtro::THintLayoutOwner {
public:
    TFuzzHints()
    {
        for (int32_t i = 0; i < 3; ++i) {
            auto& t = Templates.emplace_back();
            t.Owner = this;
            t.Index = i;
            t.TextSize = 8 + 2 * i;
        }
    }
    std::vector<vialtro::THintLayoutTemplate> Templates;
    int32_t ColorCount() const override { return 4; }
    int32_t TemplateCount() const override { return int32_t(Templates.size()); }
    const vialtro::THintLayoutTemplate& GetTemplate(int32_t Index) const override
    {
        return Templates[size_t(Index)];
    }
    double TextWidth(const std::string& Text, const vialtro::THintLayoutTemplate& T) const override
    {
        return 0.6 * T.TextSize * double(vialtro::Utf8Length(Text));
    }
    void ViewSize(int32_t& W, int32_t& H) const override
    {
        W = 1024;
        H = 768;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    static TFuzzHints hints;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vialtro::THintLayout layout(&hints, hints.Templates[0]);
    try {
        vialtro::ParseHintLayout(layout, text);
        layout.Finalize();
        // Placed beside anchors inside, on the edges of and far outside
        // the view: the box keeps within 32 bits wherever it goes.
        for (const auto& [x, y] : {std::pair{512, 384}, std::pair{0, 0}, std::pair{1023, 767},
                                   std::pair{-2000000000, 2000000000}})
            layout.SelectPlacement(x, y);
    } catch (const vialtro::EHmlError&) {
    }
    return 0;
}
