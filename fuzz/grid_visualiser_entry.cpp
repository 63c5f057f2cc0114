// One visualiser entry as a receiver reads it from a stream block and hands
// it to the model and log decoders of both node kinds (with the entry's
// updates), and the same bytes read as a client model and as a server model;
// whatever reads is written again.
#include "grid/common.h"
#include "grid/msg_receiver.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    TNetStream s;
    if (size)
        s.WriteBuffer(data, static_cast<int32_t>(size));
    s.SetPosition(0);
    try {
        TGridNetMsgEntry e;
        e.Deserialize(s);
        TNetStream again;
        e.Serialize(again);
        for (int32_t protocol : {1, 0}) {
            TGridNetMsgReceiver receiver(protocol);
            receiver.DecodeEntry(e);
        }
    } catch (const EStreamError&) {
    } catch (const EGridException&) {
    }
    s.SetPosition(0);
    try {
        TGridMsgClientModel m;
        m.Deserialize(s);
        TGridMsgClientModel copy;
        copy.CopyFrom(m);
        copy.CalculateServerStatistics();
    } catch (const EStreamError&) {
    }
    s.SetPosition(0);
    try {
        TGridMsgServerModel m;
        m.Deserialize(s);
        TGridMsgServerModel copy;
        copy.CopyFrom(m);
        TNetStream again;
        copy.Serialize(again);
    } catch (const EStreamError&) {
    }
    return 0;
}
