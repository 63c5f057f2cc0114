// A run of imported alignment elements built into a plan road. The input is
// a sequence of elements, each a kind byte and its numbers: the kind's low
// two bits choose a straight, an arc, a spiral or an element of no known
// kind; bit 6 starts the element where the previous one ended; bit 7 reads
// its numbers as raw 8-byte reals (NaN and infinities included), else as
// 16-bit integers in quarter metres. A straight carries its start and end,
// an arc its start, end, radius and centre, a spiral its start, end, length
// and tangent point. A built road never holds a vertex that is not finite
// or is the undefined point; a refused run leaves no road behind.
#include "document/manager.h"
#include "document/project.h"
#include "road/alignment_elements.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace vialtro;

struct TReader {
    const uint8_t* p;
    const uint8_t* end;
    bool Raw = false;
    bool More() const { return p < end; }
    double Number()
    {
        if (Raw) {
            double d = 0;
            if (end - p >= 8) {
                std::memcpy(&d, p, 8);
                p += 8;
            } else {
                p = end;
            }
            return d;
        }
        int16_t v = 0;
        if (end - p >= 2) {
            std::memcpy(&v, p, 2);
            p += 2;
        } else {
            p = end;
        }
        return v / 4.0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    static const bool registered = [] {
        RegisterPlanNetwork(ProjectModelRegistry());
        return true;
    }();
    (void)registered;
    TAlignmentElements elements;
    TReader in{data, data + size};
    double lastX = 0, lastY = 0;
    while (in.More() && elements.size() < 4096) {
        const uint8_t kind = *in.p++;
        in.Raw = kind & 0x80;
        std::unique_ptr<TAlignmentBase> e;
        switch (kind & 3) {
        case 0: e = std::make_unique<TAlignmentLine>(); break;
        case 1: e = std::make_unique<TAlignmentCurve>(); break;
        case 2: e = std::make_unique<TAlignmentSpiral>(); break;
        default: e = std::make_unique<TAlignmentBase>(); break;
        }
        if (kind & 0x40) {
            e->StartX = lastX, e->StartY = lastY;
        } else {
            e->StartX = in.Number();
            e->StartY = in.Number();
        }
        e->EndX = in.Number();
        e->EndY = in.Number();
        if (auto* c = dynamic_cast<TAlignmentCurve*>(e.get())) {
            c->Radius = in.Number();
            c->CenterX = in.Number();
            c->CenterY = in.Number();
        } else if (auto* s = dynamic_cast<TAlignmentSpiral*>(e.get())) {
            s->Length = in.Number();
            s->PIX = in.Number();
            s->PIY = in.Number();
        }
        lastX = e->EndX, lastY = e->EndY;
        elements.push_back(std::move(e));
    }
    TProject project;
    auto& plan = static_cast<THoriz&>(*project.Horiz);
    const int32_t id = BuildRoadFromAlignmentElements(project, elements, "", "", 0);
    if (id < 0) {
        if (plan.Count() != 0)
            std::abort();
        return 0;
    }
    const TRoad* road = plan.RoadByRoadSetID(id);
    if (!road || plan.Count() != 1)
        std::abort();
    for (int i = 0; i < road->PICount(); ++i) {
        const TRoadPI* pi = road->iPI(i);
        if (!std::isfinite(pi->X) || !std::isfinite(pi->Y) || (pi->X == -98765.0 && pi->Y == -98765.0))
            std::abort();
    }
    return 0;
}
