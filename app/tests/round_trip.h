#pragma once
// The end of every window test: what the test left in each main window is
// written as Save writes it, read back through the program's reader and
// compared block by block (the views aside: where each window looks) with
// the project in memory. A save or a read that throws or refuses, a message
// either shows and a block that comes back other than it went (or not at
// all, or from nothing) fail the test that made the project, naming the
// window and the block. So every window test proves that what it made can
// be saved and opened again. A block of the file that no model read back
// (kept by the read project as a block it does not know) fails it too, and
// so does a block that the read project saves other than it was written.
//
// A project that holds what its file held (a test that only looks) closes
// without it, unless the test saved it: its file went through the reader
// when it was opened. A test may also say so with TRoundTrip::OnlyLooks().
#include "app/main_form.h"

#include "core/message_box.h"
#include "document/foreign_blocks.h"
#include "document/project.h"
#include "document/tests/saved_blocks.h"
#include "profile/model/lse.h"

#include <gtest/gtest.h>

#include <algorithm>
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
// With Read, the project read back is handed over instead of freed (its
// file's hold given up), for the caller to free once the windows are
// closed: each item that ends beside a live view is looked for in what the
// view lists, which for the sample's sections beside a plan shown whole
// took a fifth of a test.
inline std::vector<std::string> RoundTripFaults(TProject& Project, const std::filesystem::path& Folder,
                                                std::vector<std::unique_ptr<TProject>>* Read = nullptr)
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
    // A block of the file that no model of the reader opened comes back as
    // a foreign block, and the read project writes it back as it came: its
    // digest agrees while nothing of the project read it. Only the blocks
    // the project kept unread itself may come back so.
    {
        std::map<std::string, int> kept;
        for (const TForeignBlock& b : Project.ForeignBlocks)
            ++kept[b.Name + " " + std::to_string(b.Index)];
        for (const TForeignBlock& b : read->ForeignBlocks) {
            const std::string name = b.Name + " " + std::to_string(b.Index);
            if (kept[name]-- <= 0)
                faults.push_back("block \"" + name + "\" was written but no model read it back (" +
                                 std::to_string(b.Bytes.size()) + " bytes kept unread)");
        }
    }
    // The file the read project saves holds the written file's bytes: a
    // field Save writes before it is worked out (which the open works out)
    // and the comparison's neutral fields (a selection) are seen here. A
    // profile left in another mode than the profile's own is given back in
    // that one, and its blocks are left aside.
    if (faults.empty()) {
        const std::filesystem::path again = Folder / "Round trip again.qzw";
        std::vector<std::string> otherMode;
        for (const auto& profile : Project.LseList)
            if (const auto* lse = dynamic_cast<const TLse*>(profile.get()); lse && lse->LseMode != 0)
                otherMode.push_back(lse->LseDescriptor);
        try {
            if (read->SaveToFile(again, true, nullptr)) {
                const auto first = FileBlocks(copy), second = FileBlocks(again);
                // The settings every 3D view shares are a view's, left aside
                // with the views.
                const std::vector<std::string>& shared = ProjectModelRegistry().SharedViewBlocks;
                for (const auto& [name, bytes] : first) {
                    if (std::any_of(otherMode.begin(), otherMode.end(),
                                    [&name](const std::string& d) { return name.rfind(d, 0) == 0; }) ||
                        std::any_of(shared.begin(), shared.end(),
                                    [&name](const std::string& v) { return name.rfind(v + " ", 0) == 0; }))
                        continue;
                    const auto other = second.find(name);
                    if (other == second.end() || other->second == bytes)
                        continue;  // a block gone is named above
                    size_t at = 0;
                    while (at < bytes.size() && at < other->second.size() && bytes[at] == other->second[at])
                        ++at;
                    faults.push_back("block \"" + name + "\" is saved again other than it was written (" +
                                     std::to_string(bytes.size()) + " bytes, then " +
                                     std::to_string(other->second.size()) + ", first differing at byte " +
                                     std::to_string(at) + ")");
                }
            } else {
                faults.push_back("the read project's save refused it");
            }
        } catch (const std::exception& e) {
            faults.push_back(std::string("the read project's save threw: ") + e.what());
        }
        noted("the read project's save");
        std::filesystem::remove(again, ec);
    }
    if (Read) {
        try {
            if (read->HoldsLock())
                read->DoUnLockFile();
        } catch (const std::exception& e) {
            faults.push_back(std::string("the read project's file was not let go: ") + e.what());
        }
        Read->push_back(std::move(read));
    }
    read.reset();
    std::filesystem::remove(copy, ec);
    return faults;
}

// What the user does to see whether a file reads back as it was written:
// File > Save of the window's project, File > Close, the file opened again
// and saved under Again (the save of File > Save As). One line for each
// block whose bytes differ between the two files (the views' and the
// thumbnail's aside), none when the file came back byte for byte. Form
// becomes the window that holds the opened file.
inline std::vector<std::string> SaveOpenSaveAsFaults(TMainForm*& Form, const std::filesystem::path& Again)
{
    std::vector<std::string> faults;
    if (!Form->Project || !Form->SaveFile())
        return {"the project was not saved"};
    const std::filesystem::path file = Form->Project->FName;
    const std::map<std::string, std::string> saved = FileBlocks(file);
    if (!Form->CloseFile(false))
        return {"the project was not closed"};
    Form = MainFormList.front()->LoadFile(file);
    if (!Form || !Form->Project)
        return {"the saved file was not opened"};
    if (!Form->SaveFileTo(Again))
        return {"the opened file was not saved again"};
    const std::map<std::string, std::string> again = FileBlocks(Again);
    for (const auto& [name, bytes] : saved) {
        const auto other = again.find(name);
        if (other == again.end()) {
            faults.push_back("block \"" + name + "\" (" + std::to_string(bytes.size()) + " bytes) is not saved again");
            continue;
        }
        if (other->second == bytes)
            continue;
        size_t at = 0, differ = 0;
        while (at < bytes.size() && at < other->second.size() && bytes[at] == other->second[at])
            ++at;
        for (size_t i = at; i < std::min(bytes.size(), other->second.size()); ++i)
            differ += bytes[i] != other->second[i];
        faults.push_back("block \"" + name + "\" is saved again other than it was (" + std::to_string(bytes.size()) +
                         " bytes, then " + std::to_string(other->second.size()) + "; " + std::to_string(differ) +
                         " bytes differ from byte " + std::to_string(at) + " on)");
    }
    for (const auto& [name, bytes] : again)
        if (!saved.contains(name))
            faults.push_back("block \"" + name + "\" is saved again from nothing");
    return faults;
}

// Whether the project was written to a file since it was opened or made:
// its file state is then the one of its own save.
inline bool SavedSinceOpen(const TProject& Project) { return Project.SavedOn >= 0; }

// The round trip of every main window that holds a project, then the
// windows closed: the end of a window test's fixture. Nothing is checked
// after a test that failed already (its project is whatever the failure
// left) or that only looks.
inline void CloseMainWindowsAfterRoundTrip(const std::filesystem::path& Folder)
{
    const bool skipped = TRoundTrip::Skipped();
    TRoundTrip::Skipped() = false;
    const std::string known = std::exchange(TRoundTrip::Known(), std::string());
    std::vector<std::unique_ptr<TProject>> read;
    if (!skipped && !::testing::Test::HasFailure())
        for (size_t w = 0; w < MainFormList.size(); ++w) {
            TMainForm* form = MainFormList[w];
            // A project that holds what its file held was read by the
            // program's reader already: only one the test changed (or made)
            // is saved and read back, and one the test saved (its file
            // state is then what it wrote, which no reader has read yet).
            if (!form->Project || (!SavedSinceOpen(*form->Project) && !form->Project->FileState().empty() &&
                                   !form->Project->DiffersFromFile()))
                continue;
            for (const std::string& fault : RoundTripFaults(*form->Project, Folder / "Round trip", &read)) {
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
    read.clear();
}

}  // namespace vialtro::testing
