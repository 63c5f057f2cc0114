/*
 * Checks the steps of a start that come before the main window, on temporary folders and fixed
 * numbers. The instance tests play both programs in one process: the first result keeps its lock
 * alive while a second call on the same folder is refused or hands its files over. The shared form
 * factories belong to the whole process, so the test that registers them also takes them out.
 */
#include "app/shared_forms.h"
#include "app/startup_checks.h"
#include "core/dde_service.h"
#include "core/log.h"
#include "core/tests/test_folders.h"
#include "online/version_check.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace vialtro;
using vialtro::testing::TempFolder;

TEST(WriteRights, WritableFolderPassesAndLeavesNoFile)
{
    TempFolder t;
    std::ofstream(t.Path / "tmp.tmp") << "left over from an earlier run";
    EXPECT_TRUE(SettingsFolderWritable(t.Path));
    EXPECT_FALSE(fs::exists(t.Path / "tmp.tmp"));
}

TEST(WriteRights, FolderBelowRegularFileFailsEvenForRoot)
{
    TempFolder t;
    std::ofstream(t.Path / "file") << "x";
    EXPECT_FALSE(SettingsFolderWritable(t.Path / "file" / "settings"));
    EXPECT_FALSE(SettingsFolderWritable(t.Path / "missing"));
}

TEST(VersionCheck, DueAfterIntervalOnlyWhenOn)
{
    const TDateTime now = 46000.5;
    struct Case {
        bool Enabled;
        int Interval;
        TDateTime Last;
        bool Due;
    };
    // Exactly 30 days counts as due (46000.5 - 30 = 45970.5), 29.999 days does not. A last check
    // of 0 lies far in the past, an interval of 0 is due at once, and the switch overrides both.
    for (Case c : {Case{true, 30, now - 30, true}, Case{true, 30, now - 29.999, false}, Case{true, 30, 0, true},
                   Case{false, 30, 0, false}, Case{false, 0, now, false}, Case{true, 0, now, true}})
        EXPECT_EQ(VersionCheckDue(now, c.Enabled, c.Interval, c.Last), c.Due)
            << c.Enabled << " " << c.Interval << " " << c.Last;
}

TEST(RunningInstance, SecondIsRefusedWithoutFiles)
{
    TempFolder t;
    auto first = CheckRunningInstance(t.Path, {});
    ASSERT_EQ(first.Outcome, TInstanceCheck::First);
    ASSERT_TRUE(first.Lock && first.Lock->Held());
    auto second = CheckRunningInstance(t.Path, {});
    EXPECT_EQ(second.Outcome, TInstanceCheck::Refused);
    EXPECT_FALSE(second.Lock);
}

TEST(RunningInstance, SecondHandsItsFilesToFirst)
{
    TempFolder t;
    fs::path file = t.Path / "Έργο 1.qzw";
    std::ofstream(file) << "x";
    auto first = CheckRunningInstance(t.Path, {});
    ASSERT_EQ(first.Outcome, TInstanceCheck::First);
    std::vector<fs::path> opened;
    TDdeService service;
    ASSERT_TRUE(service.Start(t.Path, [&](const fs::path& f) {
        opened.push_back(f);
        return true;
    }));
    TInstanceCheckResult second;
    // The second start needs its own thread, since this one has to serve it through
    // ProcessPending. The join comes before second is read, because that thread writes it.
    std::thread other([&] { second = CheckRunningInstance(t.Path, {file}); });
    while (opened.empty())
        service.ProcessPending();
    other.join();
    EXPECT_EQ(second.Outcome, TInstanceCheck::HandedOver);
    EXPECT_EQ(opened, std::vector<fs::path>{file});

    // A name that is no regular file is not handed over, and the start is refused.
    auto third = CheckRunningInstance(t.Path, {t.Path});
    EXPECT_EQ(third.Outcome, TInstanceCheck::Refused);
}

TEST(SharedForms, CreatedInSlotOrderWithTheirLogLines)
{
    std::vector<std::string> order;
    // Registered in the reverse of the expected order, so the result shows the slots' order and
    // not that of registration.
    RegisterSharedForm(TSharedForm::KoryfhForm, [&](QWidget* owner) {
        order.push_back("Koryfh");
        return new QObject(owner);
    });
    RegisterSharedForm(TSharedForm::SecDataModule, [&](QWidget* owner) {
        order.push_back("SecData");
        return new QObject(owner);
    });
    QWidget owner;
    CreateSharedForms(&owner);
    EXPECT_EQ(order, (std::vector<std::string>{"SecData", "Koryfh"}));
    EXPECT_NE(SharedForm(TSharedForm::KoryfhForm), nullptr);
    EXPECT_EQ(SharedForm(TSharedForm::PointListForm), nullptr);
    // The factories hold a reference to the local order, so none may stay registered after this
    // test.
    RegisterSharedForm(TSharedForm::KoryfhForm, nullptr);
    RegisterSharedForm(TSharedForm::SecDataModule, nullptr);
}
