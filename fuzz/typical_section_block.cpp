// A typical section read from the bytes of its block, every reference of
// every part resolved, then written, read and written again: the second
// writing gives the bytes of the first. Reading believes a count only as
// far as records follow and never past the end of a record; references
// that lead nowhere resolve to nothing.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_block_file.h"
#include "fuzz_temp_file.h"
#include "sections/typical/typ_typikh.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace vialtro;

void Touch(const TTypikh& t, const TTypPoint& p)
{
    for (const TTypPointRec* r : {&p.DxPointRec, &p.DyPointRec, &p.KlishPointRec, &p.Klish2PointRec,
                                  &p.MhkosPointRec, &p.SegPointRec}) {
        (void)ResolveTypPointRef(*r, &t);
        (void)ResolveTypKlishRef(*r, &t);
    }
    (void)p.Module();
    (void)TypPointCaption(&p);
}

void TouchLevel(const TTypikh& t, const TTypLevel& l)
{
    (void)l.LevelAxis();
    Touch(t, *l.LevelAxisPnt);
    for (const TTypRoot* m : l.Modules)
        for (const TTypRoot* p : static_cast<const TTypModule*>(m)->Points)
            Touch(t, *static_cast<const TTypPoint*>(p));
}

void TouchAll(const TTypikh& t)
{
    const auto odos = [&](const TTypOdostrosia& o) {
        for (const TTypRoot* l : o.Levels)
            TouchLevel(t, *static_cast<const TTypLevel*>(l));
        if (o.GenericLevel)
            TouchLevel(t, *o.GenericLevel);
        (void)o.AutoZAKPoint();
        (void)o.MSOExtraDxPoint();
        (void)o.Ependysh->RefPoint();
        (void)o.Syzyghs();
    };
    for (const TTypRoot* o : t.Odostrosies)
        odos(*static_cast<const TTypOdostrosia*>(o));
    for (const auto& e : t.EpilSxedia)
        odos(*e);
}

std::string Saved(const TTypikh& t, const char* fileName)
{
    const std::filesystem::path& file = fuzz::TempFilePath(fileName);
    {
        auto container = TKesFile::Rewrite(file);
        t.Save(*container, "S_Typikh1");
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, "S_Typikh1");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    try {
        TTypikh typ;
        {
            auto container = fuzz::BlockFile("typical_section.qzw", "S_Typikh1", data, size);
            typ.Load(*container, "S_Typikh1");
        }
        TouchAll(typ);
        // A clone moves the references of a carriageway's lining and devices
        // to the carriageway itself; a clone of the clone changes nothing.
        auto clone = typ.CloneObject(nullptr);
        auto again2 = clone->CloneObject(nullptr);
        if (Saved(static_cast<TTypikh&>(*clone), "typical_section_clone.qzw") !=
            Saved(static_cast<TTypikh&>(*again2), "typical_section_clone.qzw")) {
            std::fputs("a clone of a clone differs from the clone\n", stderr);
            std::abort();
        }
        // Ordering the modules ends, cycles refused, before any evaluation.
        for (TTypRoot* o : static_cast<TTypikh&>(*again2).Odostrosies)
            (void)static_cast<TTypOdostrosia*>(o)->SortModules();
        const std::string first = Saved(typ, "typical_section_again.qzw");
        TTypikh again;
        {
            auto container = TKesFile::CreateRead(fuzz::TempFilePath("typical_section_again.qzw"));
            again.Load(*container, "S_Typikh1");
        }
        if (Saved(again, "typical_section_third.qzw") != first) {
            std::fputs("a typical section read back saves other bytes\n", stderr);
            std::abort();
        }
    } catch (const EVialtroError&) {
        // A damaged container is refused with a typed error.
    }
    return 0;
}
