// The stored form of a road vertex: its record, then one record for each
// element of its curve group; and the older layout that old files hold.
#include "core/log.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/stream_helpers.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <array>
#include <cmath>

namespace vialtro {

namespace {

// Reads the fields in order while they come whole; a field that does not
// keeps its value, and so does every later one.
class TKeepingReader {
public:
    TKeepingReader(TStream& St, int64_t length) : FReader(St, length) {}
    void Double(double& v)
    {
        // Read into a local first, since the value of an incomplete read must not reach the field.
        // The other methods work the same way.
        const double d = FReader.Double();
        if (FReader.Complete())
            v = d;
    }
    void Int32(int32_t& v)
    {
        const int32_t d = FReader.Int32();
        if (FReader.Complete())
            v = d;
    }
    void Bool(bool& v)
    {
        const uint8_t d = FReader.Byte();
        if (FReader.Complete())
            v = d != 0;
    }
    void Byte() { FReader.Byte(); }
    void Text(std::string& v)
    {
        std::string t = FReader.AnsiText();
        if (FReader.Complete())
            v = std::move(t);
    }
    bool Complete() const { return FReader.Complete(); }
    int64_t Remaining() const { return FReader.Remaining(); }

private:
    TFieldReader FReader;
};

}  // namespace

// The order of the fields is the format: LoadFromStream reads them in the same order without names
// or tags, so a change here needs the same change there.
void TRoadPI::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.AnsiText(TopLabel);
    for (double v : {X, Y, d, XKT, YKT, Xd, Yd, KA, KAT, XT1, YT1, XT2, YT2, Beta, Alpha, Delta, Lamda, KDelta,
                     AVDVA, DesignSpeed, DsCycle, MaxEpCurve, Zapo, ZapoT, KKiloPos})
        w.Double(v);
    w.Byte(0);  // reserved
    for (double v : {EpiklInLine, AE, ATET})
        w.Double(v);
    w.Int32(ElementCount());
    w.Int32(KorType);
    w.Int32(Master);
    for (double v : {MaxEpCurve2, V85Speed, AllowedSpeed})
        w.Double(v);
    // The table is written as a record nested inside the vertex's own, with three more fields
    // after it. This is why the loader needs a second reader for the tail.
    Pinakaki.SaveToStream(St);
    w.Bool(AutoDiaplat);
    w.Bool(CalcError);
    w.Double(SuperElevation);
    StreamEndRecord(St);
    // The elements come after the vertex's record has been closed. Each has its own record with
    // the code in front, so the loader can choose the class before the element reads its part.
    for (const auto& e : Elements) {
        StreamBeginRecord(St);
        w.Int32(e->ElementType);
        e->SaveToStream(St);
        StreamEndRecord(St);
    }
}

void TPinakaki::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    for (double v : {X, Y, Angle})
        w.Double(v);
    StreamEndRecord(St);
}

// False means that no record was found, and the position and angle then stay as they were. A
// record that ends early still answers true and keeps the values it did not reach.
bool TPinakaki::ReadRecord(TStream& St)
{
    SetLimitsInvalidated(true);
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    TKeepingReader t(St, length);
    t.Double(X);
    t.Double(Y);
    t.Double(Angle);
    StreamEndRecord(St);
    return true;
}

void TPinakaki::LoadFromStream(TStream& St) { ReadRecord(St); }

void TRoadPI::LoadFromStream(TStream& St)
{
    SetLimitsInvalidated(true);
    // Stays 0 when the record ends before the count, so no element records are then looked for.
    int32_t count = 0;
    const int32_t length = StreamReadRecord(St);
    // Without a record the vertex keeps its former values and elements.
    if (length < 0) {
        MarkBlockCorrupt(St);
        return;
    }
    {
        TKeepingReader r(St, length);
        r.Text(TopLabel);
        for (double* v : {&X, &Y, &d, &XKT, &YKT, &Xd, &Yd, &KA, &KAT, &XT1, &YT1, &XT2, &YT2, &Beta, &Alpha, &Delta,
                          &Lamda, &KDelta, &AVDVA, &DesignSpeed, &DsCycle, &MaxEpCurve, &Zapo, &ZapoT, &KKiloPos})
            r.Double(*v);
        r.Byte();  // reserved
        for (double* v : {&EpiklInLine, &AE, &ATET})
            r.Double(*v);
        r.Int32(count);
        r.Int32(KorType);
        r.Int32(Master);
        for (double* v : {&MaxEpCurve2, &V85Speed, &AllowedSpeed})
            r.Double(*v);
        // The nested record can be found only if everything before it came whole; otherwise the
        // stream does not stand at its start.
        if (r.Complete()) {
            if (Pinakaki.ReadRecord(St)) {
                // What follows the nested record, in a record of unknown rest.
                TKeepingReader tail(St, -1);
                tail.Bool(AutoDiaplat);
                tail.Bool(CalcError);
                tail.Double(SuperElevation);
            }
        }
    }
    StreamEndRecord(St);

    // The old elements go only once the vertex's record has been read, and the placed descriptions
    // built from them must go with them.
    Elements.clear();
    ClearCachedItems();
    // Each element record holds at least its packed size and code, so no
    // more than the stream's bytes can be counted; the loop below stops at
    // the first record that is not there.
    bool cut = false;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t size = StreamReadRecord(St);
        if (size < 0) {
            cut = true;
            MarkBlockCorrupt(St);
            break;
        }
        TFieldReader r(St, size);
        const int32_t code = r.Int32();
        // NewElement answers null for a code without a class. The record is closed below in any
        // case, so that the next one can be read.
        if (r.Complete())
            if (TKorElement* e = NewElement(code, -1))
                e->LoadFromStream(St);
        StreamEndRecord(St);
    }
    // A mismatch does not stop the load: the vertex stays with the elements it has, and a road
    // marked as calculated is asked to calculate again.
    if (KorType != KorNone && !ElementsFitKorType()) {
        LogLine("Road vertex " + TopLabel + (cut ? ": the stream ends before its curve elements"
                                                 : ": its curve elements do not fit its curve kind") +
                "; the road is to be recalculated");
        if (TRoad* road = Road(); road && road->Calculated)
            road->NeedRecalc = true;
    }
    // A road read as calculated is searched without a new calculation: its
    // group box comes from the elements just read.
    UpdateGroupBox();
}

void TRoadPI::LoadFromOldStream(TStream& St)
{
    SetLimitsInvalidated(true);
    // The arrays start at zero and are copied whole into the vertex, so a value that a short
    // record does not reach becomes 0. Only the label falls back on its former text.
    std::array<double, 46> a{};
    std::array<double, 19> b{};
    std::array<double, 3> c{};
    std::string label = TopLabel;
    const int32_t length = StreamReadRecord(St);
    if (length < 0) {
        MarkBlockCorrupt(St);
        return;
    }
    {
        TKeepingReader r(St, length);
        r.Text(label);
        for (double& v : a)
            r.Double(v);
        // Read only to move past it, as are the nine bytes below; the values after them would
        // otherwise be taken from the wrong place.
        std::string dropped;
        r.Text(dropped);
        for (double& v : b)
            r.Double(v);
        for (int k = 0; k < 9; ++k)
            r.Byte();
        for (double& v : c)
            r.Double(v);
    }
    StreamEndRecord(St);

    // Positions as the layout counts them, from 1.
    auto A = [&a](int n) { return a[static_cast<size_t>(n - 1)]; };
    auto B = [&b](int n) { return b[static_cast<size_t>(n - 1)]; };
    TopLabel = label;
    X = A(1);
    Y = A(2);
    d = A(10);
    XKT = A(11);
    YKT = A(12);
    Xd = A(19);
    Yd = A(20);
    KA = A(21);
    KAT = A(22);
    XT1 = A(39);
    YT1 = A(40);
    XT2 = A(41);
    YT2 = A(42);
    Beta = B(1);
    Alpha = B(2);
    Delta = B(3);
    Lamda = B(4);
    KDelta = B(5);
    AVDVA = B(10);
    DsCycle = B(14);
    MaxEpCurve = B(15);
    Zapo = B(16);
    ZapoT = B(17);
    EpiklInLine = c[0];
    AE = c[1];
    ATET = c[2];

    // The kind is set before DefaultElements, which builds the elements by it. Values that the old
    // record does not hold keep what the road's options gave.
    KorType = KorClassic;
    DefaultElements();
    const double R = A(3);
    // A clothoid parameter from its length and the radius: A^2 = L R.
    auto parameter = [R](double L) {
        // With R = 200 and L = 50 the parameter is sqrt(10000) = 100. A product that is zero,
        // negative or not finite gives 0, as for a transition without length.
        const double p = L * R;
        return p > 0 && std::isfinite(p) ? std::sqrt(p) : 0.0;
    };
    auto* in = dynamic_cast<TKlothElement*>(Element(0));
    auto* arc = dynamic_cast<TCycleElement*>(Element(1));
    auto* out = dynamic_cast<TKlothElement*>(Element(2));
    if (!in || !arc || !out)
        return;
    // The old layout has one radius for the whole group, so the three elements share it.
    in->R = arc->R = out->R = R;
    // The arc repeats the shift of each neighbour, e1 for the entry and e2 for the exit, so each
    // pair is set from one stored value.
    in->e = arc->e1 = A(4);
    in->L = A(5);
    in->A = parameter(in->L);
    out->e = arc->e2 = A(7);
    out->L = A(8);
    out->A = parameter(out->L);
    in->XO = arc->XO = out->XO = A(13);
    in->YO = arc->YO = out->YO = A(14);
    in->XE0 = arc->XE0 = A(15);
    in->YE0 = arc->YE0 = A(16);
    arc->XE0T = out->XE0 = A(17);
    arc->YE0T = out->YE0 = A(18);
    in->XE = A(31);
    in->YE = A(32);
    out->XE = A(33);
    out->YE = A(34);
    in->M = B(6);
    in->MT = B(7);
    out->M = B(8);
    out->MT = B(9);
    // Comes last, because the box is taken from the vertex and the elements filled above.
    UpdateGroupBox();
}

}  // namespace vialtro
