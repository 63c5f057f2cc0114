// The placement records of overlay panels as they may be found in a block
// of a project file: the input is the block's bytes, read record after
// record into a panel. Reading never reads out of bounds and always leaves
// a requested alignment inside the enumeration, finite coordinates and an
// expanded panel.
#include "fuzz_block_file.h"

#include "document/record_stream.h"
#include "graphics/drawable_panel.h"

#include <cmath>
#include <cstdint>

namespace {

class TFuzzPanel : public vialtro::TDrawablePanel {
public:
    TFuzzPanel() : TDrawablePanel(static_cast<vialtro::TGrx*>(nullptr)) {}
    void DrawClientArea() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        auto container = fuzz::BlockFile("overlay_layout.qzw", "Panels", data, size);
        TRecordStream stream(*container, "Panels");
        TFuzzPanel panel;
        panel.Collapsed = true;
        // Each record takes at least its four-byte size from the block.
        for (size_t n = 0; n <= size / 4 && ReadDrawablePanelLayout(stream, panel); ++n) {
            if (static_cast<uint8_t>(panel.ReqAlign) > 8 || !std::isfinite(panel.Left) || !std::isfinite(panel.Top) ||
                panel.Collapsed)
                __builtin_trap();
            panel.Collapsed = true;
        }
    } catch (const std::exception&) {
        // A damaged container is refused with a clear error.
    }
    return 0;
}
