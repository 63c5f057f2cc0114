#pragma once
// The end of every window test: what the test left in each main window is
// written as Save writes it, read back through the program's reader and
// compared block by block (the views aside: where each window looks) with
// the project in memory. A save or a read that throws or refuses, a message
// either shows and a block that comes back other than it went (or not at
// all, or from nothing) fail the test that made the project, naming the
// window and the block. So every window test proves that what it made can
// be saved and opened again.
//
// A project that holds what its file held (a test that only looks) closes
// without it: its file went through the reader when it was opened. A test
// may also say so with TRoundTrip::OnlyLooks().
#include "app/main_form.h"

#include "core/message_box.h"
#include "document/project.h"
#include "document/tests/saved_blocks.h"
#include "profile/model/lse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vialtro::testing {

struct TRoundTrip {
    // The test that runs changes nothing of what Save writes.
    static void OnlyLooks() { Skipped() = true; }
    static bool& Skipped()
    {
        static bool skipped = false;
        return skipped;
    }
    // The test leaves a project whose round trip meets a fault found and
    // not mended yet (Why names it): what the round trip finds is written
    // on the test's output ("[ ROUND TRIP ] known fault") and fails
    // nothing. Each use is a fault to mend, then the call goes.
    static void KnownFault(const std::string& Why) { Known() = Why; }
    static std::string& Known()
    {
        static std::string known;
        return known;
    }
};

// What goes wrong when Project is saved into Folder and read back: one line
// for each fault, none when the file gives back the project block by block.
inline std::vector<std::string> RoundTripFaults(TProject& Project, const std::filesystem::path& Folder)
{
    std::vector<std::string> faults;
    std::vector<std::string> messages;
    const TMessageBoxHandler old = SetMessageBoxHandler([&messages](const TMessageRequest& r) {
        messages.push_back(r.Text);
        return static_cast<int>(mrOk);
    });
    struct TPutBack {
        const TMessageBoxHandler& Old;
        ~TPutBack() { SetMessageBoxHandler(Old); }
    } putBack{old};
    std::error_code ec;
    std::filesystem::create_directories(Folder, ec);
    const std::filesystem::path copy = Folder / "Round trip.qzw";
    std::filesystem::remove(copy, ec);
    const auto noted = [&](const std::string& when) {
        for (const std::string& m : messages)
            faults.push_back(when + " said: " + m);
        messages.clear();
    };
    // The profiles' flags laid out as their first drawing lays them out
    // (and the window's open before it takes the file's state): a profile
    // never drawn holds none yet.
    const auto layOutFlags = [](TProject& P) {
        for (const auto& profile : P.LseList)
            if (auto* lse = dynamic_cast<TLse*>(profile.get()))
                lse->UpdateFlags();
    };
    layOutFlags(Project);
    // Saved as Save saves, as a copy (the project keeps its name and its
    // saved state), with each profile in whatever mode its window was left
    // (the mass haul, the print layout): an open gives the profile back in
    // its profile mode, as the comparison writes it.
    try {
        if (!Project.SaveToFile(copy, true, Project.GrxInProject))
            faults.push_back("the save refused the project");
    } catch (const std::exception& e) {
        faults.push_back(std::string("the save threw: ") + e.what());
    }
    noted("the save");
    if (!faults.empty())
        return faults;
    const std::vector<TProject::TSavedBlock> held = Project.SavedBlocks();
    auto read = std::make_unique<TProject>();
    bool loaded = false;
    try {
        loaded = read->ReadDocument(copy);
    } catch (const std::exception& e) {
        faults.push_back(std::string("the read threw: ") + e.what());
    }
    noted("the read");
    if (!loaded) {
        faults.push_back("the file was not read back");
        read.reset();
        std::filesystem::remove(copy, ec);
        return faults;
    }
    layOutFlags(*read);
    const std::vector<TProject::TSavedBlock> again = read->SavedBlocks();
    noted("the read project's blocks");
    const auto byName = [](const std::vector<TProject::TSavedBlock>& blocks) {
        std::map<std::string, std::vector<const TProject::TSavedBlock*>> map;
        for (const TProject::TSavedBlock& b : blocks)
            map[b.Name + " " + std::to_string(b.Index)].push_back(&b);
        return map;
    };
    // Where a block that came back different differs first, from the
    // bytes the two projects write.
    std::map<std::string, std::string> written, rewritten;
    const auto firstDifference = [&](const std::string& name) -> std::string {
        if (written.empty()) {
            written = SavedBlocks(Project, Folder / "Round trip written.qzw");
            rewritten = SavedBlocks(*read, Folder / "Round trip read.qzw");
            std::filesystem::remove(Folder / "Round trip written.qzw", ec);
            std::filesystem::remove(Folder / "Round trip read.qzw", ec);
        }
        const auto a = written.find(name), b = rewritten.find(name);
        if (a == written.end() || b == rewritten.end())
            return "";
        size_t at = 0;
        while (at < a->second.size() && at < b->second.size() && a->second[at] == b->second[at])
            ++at;
        return ", first differing at byte " + std::to_string(at);
    };
    const auto before = byName(held), after = byName(again);
    for (const auto& [name, blocks] : before) {
        const auto other = after.find(name);
        if (other == after.end()) {
            faults.push_back("block \"" + name + "\" did not come back");
            continue;
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (i >= other->second.size()) {
                faults.push_back("block \"" + name + "\" came back fewer times");
                break;
            }
            const TProject::TSavedBlock &a = *blocks[i], &b = *other->second[i];
            if (a.Digest != b.Digest)
                faults.push_back("block \"" + name + "\" came back different (" + std::to_string(a.Size) +
                                 " bytes in memory, " + std::to_string(b.Size) + " read back" +
                                 firstDifference(name) + ")");
        }
    }
    for (const auto& [name, blocks] : after)
        if (!before.contains(name))
            faults.push_back("block \"" + name + "\" came back from nothing");
    read.reset();
    std::filesystem::remove(copy, ec);
    return faults;
}

// The round trip of every main window that holds a project, then the
// windows closed: the end of a window test's fixture. Nothing is checked
// after a test that failed already (its project is whatever the failure
// left) or that only looks.
inline void CloseMainWindowsAfterRoundTrip(const std::filesystem::path& Folder)
{
    const bool skipped = TRoundTrip::Skipped();
    TRoundTrip::Skipped() = false;
    const std::string known = std::exchange(TRoundTrip::Known(), std::string());
    if (!skipped && !::testing::Test::HasFailure())
        for (size_t w = 0; w < MainFormList.size(); ++w) {
            TMainForm* form = MainFormList[w];
            // A project that holds what its file held was read by the
            // program's reader already: only one the test changed (or made)
            // is saved and read back.
            if (!form->Project || (!form->Project->FileState().empty() && !form->Project->DiffersFromFile()))
                continue;
            for (const std::string& fault : RoundTripFaults(*form->Project, Folder / "Round trip")) {
                const std::string said = "The project of window " + std::to_string(w + 1) + " (" +
                                         form->Project->FName.filename().string() + ") saved and read back: " + fault;
                if (known.empty())
                    ADD_FAILURE() << said;
                else
                    std::cerr << "[ ROUND TRIP ] known fault (" << known << "): " << said << std::endl;
            }
        }
    while (!MainFormList.empty())
        delete MainFormList.back();
}

}  // namespace vialtro::testing
