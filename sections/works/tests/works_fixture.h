/*
 * Gives each test a section at 100 in a set of its own, plus a closing whose calls end up in
 * lists. A test fills the section through Curve or SetXY, chooses the closing's answers, runs the
 * computation with it, then compares the lists, the coordinates and the set's error texts. TBoxes
 * stands apart: it takes over the program's message boxes for as long as it lives.
 */
#pragma once
// A section of a real set for the special works' tests, the closing of the
// computation replaced by one that records what it is asked, and helpers
// that build curves from coordinate lists and read them back.
#include "sections/diatomh.h"
#include "sections/sec_set.h"
#include "core/message_box.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_point.h"
#include "sections/works/works_closing.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace vialtro::test {

using TXY = std::vector<std::pair<double, double>>;

class TRecordingClosing : public TWorksClosing {
public:
    // Shares Answer with CloseCurve, so setting it to false makes both fail. The request is
    // recorded first and can be checked after a failure too.
    bool CalcGenCurves(TDiatomh&, int32_t fCode) override
    {
        Families.push_back(fCode);
        return Answer;
    }
    bool CloseCurve(TCurve& curve, bool withArea) override
    {
        Closed.push_back(&curve);
        WithArea.push_back(withArea);
        return Answer;
    }
    void CalcedSthlesCompute(TDiatomh&) override { ++Columns; }
    bool ComputeSection(TDiatomh& section) override
    {
        Computed.push_back(&section);
        // The section's own flag and the returned result are kept equal, as callers may look at
        // either.
        section.CalcOk = ComputeAnswer;
        return ComputeAnswer;
    }
    void TrimFytikaEnds(TDiatomh&, TCurve& curve) override { Trimmed.push_back(&curve); }
    // The module's points where they stand.
    std::string ConvertModuleToCurve(TDiatomh&, TTypikh&, TTypModule& module, TCurve& curve) override
    {
        for (const TTypRoot* r : module.Points) {
            // The cast is unchecked, so the module's list must hold TTypPoint objects.
            const auto* p = static_cast<const TTypPoint*>(r);
            curve.NewPoint(-1, spPoint, p->X, p->Y, 0);
        }
        curve.SetSnapTo(module.SnapTo);
        return ModuleAnswer;
    }

    bool Answer = true;
    std::vector<int32_t> Families;
    std::vector<TCurve*> Closed;
    std::vector<bool> WithArea;
    int32_t Columns = 0;
    bool ComputeAnswer = true;
    std::string ModuleAnswer;
    std::vector<TDiatomh*> Computed;
    std::vector<TCurve*> Trimmed;
};

// Every message box answered OK (a confirmation with answer), its texts
// kept; the program's handler back afterwards.
struct TBoxes {
    std::vector<std::string> texts;
    int answer = mrYes;
    TMessageBoxHandler old;
    TBoxes()
    {
        // The handler keeps a pointer to this object, so the object must stay in place until its
        // destructor restores the old handler.
        old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            texts.push_back(r.Text);
            return r.Kind == TMsgKind::Confirmation ? answer : int(mrOk);
        });
    }
    ~TBoxes() { SetMessageBoxHandler(old); }
};

struct TWorksSection {
    TSec set;
    TDiatomh* dia = nullptr;
    TRecordingClosing closing;

    TWorksSection()
    {
        // The new section comes back through the last argument; the helpers below need dia to be
        // set.
        set.NewDiatByKmAA("100", 100, DiaMode::dmIndexed, dia);
        dia->Axes[2] = {0, 0};
    }
    static void SetXY(TCurve* c, const TXY& pts)
    {
        // Clearing first makes a second call replace the line and not extend it.
        c->ClearPoints();
        for (auto [x, y] : pts)
            c->NewPoint(-1, spPoint, x, y, 0);
        // The limits depend on the points and are refreshed once all of them are in.
        c->ReCalcLimits();
    }
    TCurve* Curve(int32_t eCode, const TXY& pts)
    {
        TCurve* c = dia->NewCurveByEKS(eCode, 0, 0);
        SetXY(c, pts);
        return c;
    }
    static TXY XY(const TCurve& c)
    {
        TXY r;
        for (int32_t i = 0; i < c.Count(); ++i)
            r.emplace_back(c.GetX(i), c.GetY(i));
        return r;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (int32_t i = 0; i < set.Errors->Count(); ++i)
            t.push_back(set.Errors->Item(i)->Msg.Mess);
        return t;
    }
    // Matches part of a message, so a test need not repeat the whole text.
    bool HasText(const std::string& text) const
    {
        for (const std::string& t : Texts())
            if (t.find(text) != std::string::npos)
                return true;
        return false;
    }
};

}  // namespace vialtro::test
