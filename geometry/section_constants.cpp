/*
 * Compares typical-section references and keeps the shared caption tables. The curve comparisons
 * apply the single-reference ones to all four members. The tables are filled behind a flag, so a
 * change of language takes a free followed by a fill.
 */
#include "geometry/section_constants.h"

#include "core/translate.h"

namespace vialtro {

std::array<std::string, 3> SideCaptions;
std::string DimensioningCaption;
std::string EdgeLinesCaption;
std::array<std::string, DimFlagCount> DimFlagCaptions;
TTitloiArray SectionTitles;

namespace {

bool Filled = false;

}  // namespace

// One identifier other than -1 is enough to make the reference count as set: (-1, 2, -1) is not
// empty.
bool RefIsEmpty(const TRefRec& r) { return r.OdoId == -1 && r.LvlId == -1 && r.ModId == -1; }

bool CurveRefIsEmpty(const TCurveRefRec& r)
{
    return RefIsEmpty(r.Norm) && RefIsEmpty(r.Aux) && RefIsEmpty(r.NormSK) && RefIsEmpty(r.AuxSK);
}

bool RefEquals(const TRefRec& a, const TRefRec& b)
{
    return a.OdoId == b.OdoId && a.LvlId == b.LvlId && a.ModId == b.ModId;
}

bool CurveRefEquals(const TCurveRefRec& a, const TCurveRefRec& b)
{
    return RefEquals(a.Norm, b.Norm) && RefEquals(a.NormSK, b.NormSK) && RefEquals(a.Aux, b.Aux) &&
           RefEquals(a.AuxSK, b.AuxSK);
}

void FillSectionCaptions()
{
    if (Filled)
        return;
    Filled = true;
    static const char* const sides[3] = {"Αριστερά", "Δεξιά", "Κέντρο"};
    for (size_t i = 0; i < SideCaptions.size(); ++i)
        SideCaptions[i] = TranslateText(sides[i]);
    DimensioningCaption = TranslateText("Διαστασιολόγηση");
    EdgeLinesCaption = TranslateText("Οριογραμμές");
    // dfPagina is 9, so the texts must stand in enumerator order from dfDx to dfTexEnd; a flag
    // inserted before dfPagina needs its text here, or the last entry is a null pointer.
    static const char* const flags[dfPagina] = {"Απόσταση",
                                                "Επίκλιση",
                                                "Οδόστρωμα",
                                                "Κατάστρωμα",
                                                "1ο Βαθύ σημείο Τάφρου",
                                                "2ο Βαθύ σημείο Τάφρου",
                                                "Άκρο Τάφρου",
                                                "Αρχή Πρανούς",
                                                "Τέλος Πρανούς"};
    // The table has 32 entries but flags only 9, so the test keeps indices 9 to 31 from reading
    // past its end.
    for (size_t i = 0; i < DimFlagCaptions.size(); ++i)
        DimFlagCaptions[i] = i < static_cast<size_t>(dfPagina) ? TranslateText(flags[i]) : std::string();
    static const char* const titles[5] = {"Στέψη", "Πρανές", "Άξονας", "Υφ.Δρόμος", "Κατάκλιση"};
    for (size_t i = 0; i < SectionTitles.size(); ++i)
        SectionTitles[i] = TranslateText(titles[i]);
}

void FreeSectionCaptions()
{
    Filled = false;
    for (std::string& s : SideCaptions)
        s.clear();
    DimensioningCaption.clear();
    EdgeLinesCaption.clear();
    for (std::string& s : DimFlagCaptions)
        s.clear();
    for (std::string& s : SectionTitles)
        s.clear();
}

}  // namespace vialtro
