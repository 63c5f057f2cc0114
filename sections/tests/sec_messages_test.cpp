#include "sections/sec_messages.h"

#include "core/tests/test_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace vialtro;

namespace {

struct Owner : TSecMsgOwner {
    bool Section = true;
    std::string Name;
    TSecMsgOwner* Typical = nullptr;
    Owner(bool section, std::string name, TSecMsgOwner* typical = nullptr)
        : Section(section), Name(std::move(name)), Typical(typical)
    {
    }
    bool IsSectionMsgOwner() const override { return Section; }
    std::string MsgOwnerName() const override { return Name; }
    TSecMsgOwner* EditingTypical() const override { return Typical; }
};

struct View : TSecMsgTreeView {
    std::vector<std::pair<std::string, TSecError*>> Shown;
    int Docked = 0;
    int Refreshed = 0;
    void AddNode(const std::string& text, TSecError* data) override { Shown.emplace_back(text, data); }
    void DeleteNode(TSecError* data) override
    {
        std::erase_if(Shown, [data](const auto& n) { return n.second == data; });
    }
    void ClearNodes() override { Shown.clear(); }
    void Refresh() override { ++Refreshed; }
    void ShowDock() override { ++Docked; }
    std::vector<TSecError*> Nodes() const override
    {
        std::vector<TSecError*> nodes;
        for (const auto& n : Shown)
            nodes.push_back(n.second);
        return nodes;
    }
};

}  // namespace

TEST(SecMessages, TextsNameTheSectionOrTheTypicalSection)
{
    Owner typical(false, "Τ1");
    Owner section(true, "Δ12");
    Owner editing(true, "editing", &typical);
    TSecErrorList list;
    list.AddMsg(secWarning, &section, "Λείπει το έδαφος");
    list.AddMsg(secError, &editing, "Κακή κλίση");
    list.AddMsg(secInfo, nullptr, "Έτοιμο");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(0)->Msg.Mess, "[Προειδοποίηση] Διατομή Δ12: Λείπει το έδαφος");
    EXPECT_EQ(list.Item(1)->Msg.Mess, "[Λάθος] Τυπική Τ1: Κακή κλίση");
    EXPECT_EQ(list.Item(1)->Msg.Owner, &typical);
    EXPECT_EQ(list.Item(2)->Msg.Mess, "[Πληροφορία] Έτοιμο");
    EXPECT_EQ(list.Item(2)->Msg.Item1, -1);
}

TEST(SecMessages, EchoHasOneSavedValue)
{
    TSecErrorList list;
    list.EchoOff();
    list.AddMsg(secError, nullptr, "a");
    EXPECT_EQ(list.Count(), 0);
    list.PushEcho();
    list.EchoOn();
    list.AddMsg(secError, nullptr, "b");
    list.PopEcho();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.Echo());
    list.EchoOn();
    list.AddMsg(secAll, TSecMsg{"c"});
    EXPECT_EQ(list.Count(), 1);
    list.AddMsg(secInfo, TSecMsg{"d", nullptr, &list, 4});
    EXPECT_EQ(list.Item(1)->Msg.Item1, 4);
}

TEST(SecMessages, ViewShowsNodesAndErrorsBringItForward)
{
    View view;
    TSecErrorList list;
    list.AttachTreeView(&view);
    list.AddMsg(secInfo, nullptr, "i");
    list.AddMsg(secWarning, nullptr, "w");
    EXPECT_EQ(view.Docked, 0);
    list.AddMsg(secError, nullptr, "e");
    EXPECT_EQ(view.Docked, 1);
    EXPECT_EQ(view.Refreshed, 3);
    ASSERT_EQ(view.Shown.size(), 3u);
    list.ClearMsgs(secWarning);
    EXPECT_EQ(list.Count(), 2);
    ASSERT_EQ(view.Shown.size(), 2u);
    EXPECT_EQ(view.Shown[1].first, "[Λάθος] e");
    list.ClearMsgs(secAll);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(view.Shown.empty());
    list.AttachTreeView(nullptr);
}

TEST(SecMessages, ClearingBySection)
{
    Owner typical(false, "Τ");
    Owner a(true, "A"), b(true, "B");
    Owner editing(true, "E", &typical);
    TSecErrorList list;
    list.AddMsg(secInfo, &a, "1");
    list.AddMsg(secWarning, &b, "2");
    list.AddMsg(secError, &a, "3");
    list.AddMsg(secError, &editing, "4");
    list.ClearMsgs(&a);
    EXPECT_EQ(list.Count(), 2);
    // Without a view the editing section's messages stay under its typical.
    list.ClearMsgs(&editing);
    EXPECT_EQ(list.Count(), 2);
    View view;
    list.AttachTreeView(&view);
    list.AddMsg(secError, &editing, "5");
    list.ClearMsgs(&editing);
    EXPECT_EQ(list.Count(), 2);  // the one shown went; the older one was never a node
    list.ClearMsgs(secInfo);
    list.AttachTreeView(nullptr);
    list.ClearMsgs(secError);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0)->Kind, secWarning);
}

TEST(SecMessages, PrintedFileHoldsTheNodesOfOneKind)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "messages.txt";
    View view;
    TSecErrorList list;
    list.AttachTreeView(&view);
    for (SecMsgKind k : {secError, secWarning, secWarning, secError, secWarning})
        list.AddMsg(k, nullptr, "Μήνυμα");
    ASSERT_TRUE(list.PrintMsgs(secError, path));
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "[Λάθος] Μήνυμα\n[Λάθος] Μήνυμα\n");
    ASSERT_TRUE(list.PrintMsgs(secAll, path));
    std::ifstream all(path);
    EXPECT_EQ(std::count(std::istreambuf_iterator<char>(all), std::istreambuf_iterator<char>(), '\n'), 5);
    EXPECT_FALSE(list.PrintMsgs(secAll, folder.Path / "missing" / "m.txt"));
    list.AttachTreeView(nullptr);
}

TEST(SecMessages, MessagesTakenFromAnotherListKeepTheirTextsAndOrder)
{
    Owner dia(true, "0+020");
    TSecErrorList apart;
    apart.AddMsg(secWarning, &dia, "w");
    apart.AddMsg(secError, &dia, "e");
    View view;
    TSecErrorList list;
    list.AttachTreeView(&view);
    list.AddMsg(secInfo, nullptr, "i");
    list.TakeAll(apart);
    EXPECT_EQ(apart.Count(), 0);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(1)->Msg.Mess, "[Προειδοποίηση] Διατομή 0+020: w");
    EXPECT_EQ(list.Item(2)->Msg.Mess, "[Λάθος] Διατομή 0+020: e");
    EXPECT_EQ(list.Item(2)->Msg.Owner, &dia);
    ASSERT_EQ(view.Shown.size(), 3u);
    EXPECT_EQ(view.Shown[2].second, list.Item(2));
    // An error among them brings the view forward, once.
    EXPECT_EQ(view.Docked, 1);
    list.TakeAll(list);
    EXPECT_EQ(list.Count(), 3);
    list.AttachTreeView(nullptr);
}
