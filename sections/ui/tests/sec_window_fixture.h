#pragma once
// A project holding one road set with a cross-section set, as the main
// window makes it, and scripted answers for the message boxes.
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace vialtro::testing {

class SectionWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Saved = ProjectModelRegistry();
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        // The window's tools move section lines through the hook the
        // program's start-up fills.
        SavedTransform = WorkWindowHooks().TransformItem;
        WorkWindowHooks().TransformItem = &TDiaForm::TransformSectionItem;
        // A file a print writes would go to the desktop's viewer: noted.
        SavedOpen = SetOpenHandler([this](const std::string& target) {
            Opened.push_back(target);
            return true;
        });
        SavedHandler = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            // The lines of a message's list follow its text.
            for (const std::string& line : r.List)
                Messages.back() += "\n" + line;
            Lists.push_back(r.List);
            if (Answers.empty())
                return static_cast<int>(mrOk);
            const int a = Answers.front();
            Answers.pop_front();
            return a;
        });
    }
    void TearDown() override
    {
        SetOpenHandler(SavedOpen);
        SetMessageBoxHandler(SavedHandler);
        WorkWindowHooks().TransformItem = SavedTransform;
        ProjectModelRegistry() = Saved;
    }

    // The set of road set 1, without default typical sections.
    TSecProjectModel& NewSet(bool composite = false)
    {
        TRoadSet* rs = Project.Manager->RoadSetById(1);
        if (!rs)
            rs = Project.Manager->AddRoadSet(1);
        (composite ? rs->CompSecExists : rs->SecExists) = true;
        auto sec = ProjectModelRegistry().SectionSet(Project);
        sec->SetComposite(composite);
        sec->SetRoadSetId(1);
        Project.SecList.push_back(std::move(sec));
        auto& set = dynamic_cast<TSecProjectModel&>(*Project.SecList.back());
        set.TypDiatomh->TypikhId = -1;
        set.Typikes.Clear();
        return set;
    }

    // A section with a ground line of 60 points and a two-point design line.
    static TDiatomh* AddSection(TSec& set, const std::string& name, double km)
    {
        TDiatomh* d = nullptr;
        if (!set.NewDiatByKmAA(name, km, DiaMode::dmIndexed, d))
            return nullptr;
        TCurve* ground = d->Fys();
        for (int32_t i = 0; i < 60; ++i)
            ground->NewPoint(-1, spPoint, -30 + i, 100 + 0.01 * i * i + km / 1000, 0);
        TCurve* design = d->Tex();
        design->NewPoint(-1, spPoint, -6, 101, 0);
        design->NewPoint(-1, spPoint, 6, 101, 0);
        return d;
    }

    // Sections every 20 m from 0, the first current.
    TSecProjectModel& SetWithSections(int32_t count)
    {
        TSecProjectModel& set = NewSet();
        for (int32_t i = 0; i < count; ++i)
            AddSection(set, "Δ" + std::to_string(i + 1), 20.0 * i);
        // A new set holds the placeholder "??" until it has sections.
        if (count > 0)
            for (int32_t at = set.SecIndex.IndexOfName("??"); at >= 0; at = set.SecIndex.IndexOfName("??"))
                set.DelDiatByIndex(at);
        set.DiatomhId = set.SecIndex[0]->Diatomh->id();
        set.ReloadDiatomh();
        return set;
    }

    static TTypikh& AddTypical(TSecProjectModel& set, const std::string& name)
    {
        auto typ = std::make_unique<TTypikh>(&set);
        typ->SetName(name);
        typ->NewOdostrosia(-1, "Αριστερά").Side = 1;
        typ->NewOdostrosia(-1, "Δεξιά").Side = 2;
        typ->NewPranes(-1, "Πρανή");
        typ->InitAfterLoad();
        return set.AddTypikh(std::move(typ));
    }

    TProjectModelRegistry Saved;
    TMessageBoxHandler SavedHandler;
    // What would have gone to the desktop (a print's file).
    std::vector<std::string> Opened;
    TOpenHandler SavedOpen;
    std::function<bool(TCommonForm&, TGrxItem&, int32_t)> SavedTransform;
    TProject Project;
    std::vector<std::string> Messages;
    // Each message's list, in the order of Messages.
    std::vector<std::vector<std::string>> Lists;
    std::deque<int> Answers;
};

}  // namespace vialtro::testing
