#pragma once
// A section in a set that collects the section's messages, and curves made
// from coordinate lists, for the curve geometry, trimming and splitting
// tests.
#include "sections/diatomh.h"
#include "sections/sec_messages.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vialtro::testing {

class TCurveTestSet : public TCloneable, public TSectionSetLink {
public:
    TSecErrorList Errors;
    // The catalogue the section's curves take their rules from; the
    // built-in one while empty.
    const TErgasies* Catalogue = nullptr;
    const TErgasies* SetCatalogue() const override { return Catalogue; }
    int32_t SetRoadId() const override { return 4; }
    std::string SetDescriptor() const override { return "Sec12_v0"; }
    TSecErrorList* SetErrors() const override { return const_cast<TSecErrorList*>(&Errors); }
    const TSectionWorks* SetWorks() const override { return nullptr; }
    TPosostaArray SetPososta() const override { return {70, 20, 10, 0, 0}; }
    int32_t SetState() const override { return 0; }
    double SetStartKilometer() const override { return 0; }
    bool MoveSectionTo(TDiatomh& section, double km) override
    {
        section.Set_KmAA(km);
        return true;
    }
    void RenameIndexEntry(int32_t, const std::string&) override {}
    std::string SetRoadDescription() const override { return {}; }
    std::optional<bool> HasTypikh(int32_t) const override { return std::nullopt; }

    // The texts of the messages in the order given.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (int32_t i = 0; i < Errors.Count(); ++i)
            t.push_back(Errors.Item(i)->Msg.Mess);
        return t;
    }
};

struct TCurveTestSection {
    TCurveTestSet set;
    TDiatomh section{&set};

    // A new curve of the section with plain points, family and work codes.
    TCurve* Curve(std::initializer_list<std::pair<double, double>> pts, int32_t fCode = 0, int32_t eCode = 0)
    {
        TCurve* c = section.NewCurve();
        c->fCode = fCode;
        c->SeteCode(eCode);
        for (const auto& [x, y] : pts)
            c->NewPoint(-1, spPoint, x, y, 0);
        c->ReCalcLimits();
        return c;
    }
};

// Whether a message of the section holds the text.
inline bool HasText(const TCurveTestSection& s, const std::string& part)
{
    for (const std::string& t : s.set.Texts())
        if (t.find(part) != std::string::npos)
            return true;
    return false;
}

inline std::vector<std::pair<double, double>> XYs(const TCurve& c)
{
    std::vector<std::pair<double, double>> v;
    for (const TSecPoint* p : c.PList)
        v.emplace_back(p->X(), p->Y());
    return v;
}

// The curve's points equal to want within tol.
inline void ExpectXYNear(const TCurve& c, const std::vector<std::pair<double, double>>& want, double tol = 1e-9)
{
    const std::vector<std::pair<double, double>> got = XYs(c);
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_NEAR(got[k].first, want[k].first, tol) << k;
        EXPECT_NEAR(got[k].second, want[k].second, tol) << k;
    }
}

}  // namespace vialtro::testing
