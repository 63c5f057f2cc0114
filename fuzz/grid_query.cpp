// A query as a console types it (scanned, then parsed by both grammars) and
// the same bytes as a serialised query arriving at a node (read, parsed by
// both grammars, rendered and written again).
#include "grid/query.h"

#include <cstdint>
#include <string>

namespace {

void ParseBoth(vialtro::TGridQuery& q)
{
    using namespace vialtro;
    for (TGridQueryParser* p : {static_cast<TGridQueryParser*>(&q.ParserClient),
                                static_cast<TGridQueryParser*>(&q.ParserServer)}) {
        TGridNetCommandScript script;
        try {
            p->Parse(script);
        } catch (const EGridException&) {
        }
    }
    q.ToText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 16))
        return 0;
    {
        TGridQuery q;
        q.Scanner.OnGetLitRaw = [](TGridQueryScanner&, const std::string& name, TNetStream& s) {
            s.WriteString(name);
            return name.size() % 2 == 0;
        };
        try {
            q.Scanner.Scan(std::string(reinterpret_cast<const char*>(data), size));
            ParseBoth(q);
        } catch (const EGridQueryError&) {
        }
    }
    TNetStream s;
    if (size)
        s.WriteBuffer(data, static_cast<int32_t>(size));
    s.SetPosition(0);
    try {
        TGridQuery q;
        q.Deserialize(s);
        ParseBoth(q);
        TNetStream again;
        q.Serialize(again);
    } catch (const EStreamError&) {
    } catch (const EGridQueryError&) {
    }
    return 0;
}
