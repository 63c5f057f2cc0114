// A diagram text file of any bytes, prepared and read into points as the
// diagram import does: never an exception, points that are numbers, line
// numbers of the messages inside the file, and every point of the file
// landing in a diagram.
#include "diagrams/model/diagramma.h"
#include "sections/project/diagram_text.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    TDiagramTextFile f;
    f.Prepare(std::string(reinterpret_cast<const char*>(data), size));
    if (f.PairsOk == f.SingleOk || f.Lines.size() != f.LineNumbers.size())
        __builtin_trap();
    int32_t last = 0;
    for (int32_t n : f.LineNumbers) {
        if (n <= last)
            __builtin_trap();
        last = n;
    }
    if (!f.PairsOk && (!f.Left.empty() || !f.Right.empty()))
        __builtin_trap();
    for (const auto* list : {&f.Single, &f.Left, &f.Right})
        for (const RDiagramTextPoint& p : *list)
            if (!std::isfinite(p.Xth) || !std::isfinite(p.Value) || !std::isfinite(p.Radius))
                __builtin_trap();
    TDiagramma d;
    TDiagramTextFile::AddPoints(d, f.PairsOk ? f.Left : f.Single);
    if (static_cast<size_t>(d.Count()) != (f.PairsOk ? f.Left.size() : f.Single.size()))
        __builtin_trap();
    for (int32_t i = 1; i < d.Count(); ++i)
        if (d.iPoint(i)->X < d.iPoint(i - 1)->X)
            __builtin_trap();
    return 0;
}
