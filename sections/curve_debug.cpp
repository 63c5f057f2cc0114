// The diagnostic dumps of a section curve and of its points, handed line
// by line to the section model's debug-message sink.
#include "sections/curve.h"

#include <cstdio>
#include <string>
#include <utility>

namespace vialtro {

namespace {

// The sink is a function-local static, built on first use, and setter and messages reach the same
// object through the returned reference. While it is empty, messages are dropped.
TSectionDebugSink& Sink()
{
    static TSectionDebugSink sink;
    return sink;
}

template <class... A>
std::string Format(const char* f, A... a)
{
    // The first pass with a null buffer only measures: n is the length without the terminator, or
    // negative when formatting fails, which leaves an empty string.
    const int n = std::snprintf(nullptr, 0, f, a...);
    std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
    // The size passed is one more than the string's own, so the last character is kept and the
    // terminator falls on the string's own.
    if (n > 0)
        std::snprintf(s.data(), s.size() + 1, f, a...);
    return s;
}

// The arguments are fixed in number, order and type, so each row format handed in must match them
// exactly: a new column means changing the three row formats and both title lines together.
std::string PointLine(const char* f, int32_t idx, const TSecPoint& p)
{
    const std::string typ = p.TypPointRec.PntId >= 0 ? "@" : "Nil";
    return Format(f, idx, p.X(), p.Y(), p.Typos(), p.fCode, p.eCode, p.eId, p.Tomh, p.Road, p.Klados, p.Side,
                  p.InOut, p.FytFlag, p.IsWhat, p.IsWhatSide, typ.c_str(), p.DistF);
}

}  // namespace

// Hands back the sink that was installed before, so a caller can restore it afterwards.
TSectionDebugSink SetSectionDebugSink(TSectionDebugSink sink) { return std::exchange(Sink(), std::move(sink)); }

void SectionDebugMessage(const std::string& text)
{
    if (Sink())
        Sink()(text);
}

void TCurve::DebugCurve(const std::string& mes) const
{
    SectionDebugMessage("    ");
    if (!mes.empty())
        SectionDebugMessage("*** " + mes + " ***");
    const std::string stars(60, '*');
    SectionDebugMessage(stars);
    SectionDebugMessage("** Γραμμή " + std::to_string(id) + "   \"" + GetName() + "\"");
    SectionDebugMessage(Format("** Road=%d  Klados=%d  Side=%d  ", Road, Klados, _Side));
    SectionDebugMessage(AutoRemove ? "** AutoRemove ON" : "** AutoRemove OFF");
    SectionDebugMessage(Format("OdoId    =%2d      OdoIdEx    =%2d ", Ref.Norm.OdoId, Ref.Aux.OdoId));
    SectionDebugMessage(Format("LevelId  =%2d      LevelIdEx  =%2d ", Ref.Norm.LvlId, Ref.Aux.LvlId));
    SectionDebugMessage(Format("ModuleId =%2d      ModuleIdEx =%2d ", Ref.Norm.ModId, Ref.Aux.ModId));
    SectionDebugMessage(Format("OdoIdSK    =%2d      OdoIdExSK    =%2d ", Ref.NormSK.OdoId, Ref.AuxSK.OdoId));
    SectionDebugMessage(Format("LevelIdSK  =%2d      LevelIdExSK  =%2d ", Ref.NormSK.LvlId, Ref.AuxSK.LvlId));
    SectionDebugMessage(Format("ModuleIdSK =%2d      ModuleIdExSK =%2d ", Ref.NormSK.ModId, Ref.AuxSK.ModId));
    // The column widths repeat those of the row format below, which keeps the titles above their
    // values.
    SectionDebugMessage(Format("** %2s  %25s %25s  %5s %5s %5s %5s %4s %4s %6s %4s %5s %4s %3s %3s %4s %8s", "aa",
                               "x", "y", "Typos", "fCode", "eCode", "eId", "Tomh", "Road", "Klados", "Side", "InOut",
                               "Fyt", "iW", "iWS", "tPnt", "DistF"));
    for (int32_t i = 0; i < Count(); ++i)
        SectionDebugMessage(PointLine("   %2d  %25.6f %25.6f  %5d %5d %5d %5d %4d %4d %6d %4d %5d %4d %3d %3d %4s %8.3f",
                                      i, *PList.GetItem(i)));
    // ExtentCurve sets the two original ends and RemoveExtent clears them, so these lines appear
    // only while an end is remembered.
    if (const TSecPoint* p = PList.OrgFirst)
        SectionDebugMessage(Format(">>>Proto     Akro  %25.6f %25.6f", p->X(), p->Y()));
    if (const TSecPoint* p = PList.OrgLast)
        SectionDebugMessage(Format(">>>Teleytaio Akro  %25.6f %25.6f", p->X(), p->Y()));
    SectionDebugMessage(stars);
}

namespace {

// Prints the title line and one row; lineFormat has to suit the argument list of PointLine.
void PointDump(const std::string& mes, const char* lineFormat, int32_t idx, const TSecPoint& p)
{
    if (!mes.empty())
        SectionDebugMessage(mes);
    SectionDebugMessage(Format("** %2s  %15s %15s  %5s %5s %5s %5s %4s %4s %6s %4s %5s %4s %3s %3s %4s %8s", "aa",
                               "x", "y", "Typos", "fCode", "eCode", "eId", "Tomh", "Road", "Klados", "Side", "InOut",
                               "Fyt", "iW", "iWS", "tPnt", "DistF"));
    SectionDebugMessage(PointLine(lineFormat, idx, p));
}

}  // namespace

void TCurve::DebugPoint(int32_t idx, const std::string& mes) const
{
    // An index out of range prints nothing at all, not even the message.
    if (idx < 0 || idx >= Count())
        return;
    PointDump(mes, "   %2d  %15.4f %15.4f  %5d %5d %5d %5d %4d %4d %6d %4d %5d %4d %3d %3d %4s %8.3f", idx,
              *PList.GetItem(idx));
}

void TCurve::DebugPoint(const TSecPoint* pnt, const std::string& mes) const
{
    if (!pnt)
        return;
    // The row shows the point's place in this curve's list, looked up by pointer.
    PointDump(mes, "** %2d  %15.4f %15.4f  %5d %5d %5d %5d %4d %4d %6d %4d %5d %4d %3d %3d %4s %8.3f",
              PList.IndexOf(pnt), *pnt);
}

}  // namespace vialtro
