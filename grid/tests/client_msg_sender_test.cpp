/*
 * Checks that the message sender keeps its model of the client up to date while no window listens,
 * so that a window added later gets one message with the full state and then the single changes.
 * It also checks that removing an unknown handle throws, while a message the model refuses ends in
 * the log.
 */
#include "grid/client.h"
#include "grid/client_msg_sender.h"

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

class TWindow : public TGridNetMsgListener {
public:
    void Deliver(TGridNetMsgEntry* entry) override
    {
        Tags.push_back(entry->Content->Tag);
        if (auto* s = dynamic_cast<TGridMsgClientState*>(entry->Content.get()))
            Groups = s->Model.Groups.size(), Contexts = s->Model.Contexts.size();
        entry->Release();
    }
    std::vector<int> Tags;
    size_t Groups = 0, Contexts = 0;
};

}  // namespace

TEST(GridClientMsgSender, WithoutWindowsTheModelStillFollowsSoALateWindowGetsTheState)
{
    // The test's own reference keeps the log readable up to the Release at the end.
    auto* log = new TThreadLog;
    log->AddRef();
    TGridClient client;
    auto* sender = new TGridNetClientMsgSender(client);
    sender->SetLog(log);
    client.SetMsgSender(sender);
    client.NewClassContext(1, [] { return nullptr; });
    TGridClientContext* c = client.NewContext(1);
    client.Suspend();
    {
        std::lock_guard lock(sender->Critical);
        EXPECT_EQ(sender->Model().Contexts.size(), 1u);
        EXPECT_TRUE(sender->Model().Client.Suspended);
        EXPECT_NE(sender->Model().GetService("visualizer"), nullptr);
    }
    TWindow late;
    sender->AddHandle(&late);
    ASSERT_EQ(late.Tags.size(), 1u);
    EXPECT_EQ(late.Tags[0], mtClientState);
    EXPECT_EQ(late.Contexts, 1u);
    client.Resume();
    EXPECT_EQ(late.Tags.back(), mtClient);
    // late lives on the stack, so it must be out of the sender's list before it goes.
    sender->RemoveHandle(&late);
    try {
        sender->RemoveHandle(&late);
        FAIL();
    } catch (const EGridException& e) {
        EXPECT_STREQ(e.what(), "Handle not found");
    }
    // A message the model cannot take is logged, not thrown at the node.
    auto bad = std::make_unique<TGridMsgServiceClient>();
    // No service named remote ever connected, so the model has nothing to disconnect.
    bad->ServiceName = "remote";
    bad->Action = TGridMsgServiceClientAction::scDisconnected;
    EXPECT_NO_THROW(sender->SendMessage(std::move(bad)));
    bool logged = false;
    for (int32_t i = 0; i < log->Count(); ++i)
        logged |= log->GetEntry(i)->Text.find("Connection not found") != std::string::npos;
    EXPECT_TRUE(logged);
    client.DeleteContext(c);
    log->Release();
}
