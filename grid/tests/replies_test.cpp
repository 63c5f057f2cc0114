#include "grid/replies.h"
#include "grid/server_replies.h"

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

std::vector<uint8_t> Bytes(const TGridNetSerializable& r)
{
    TNetStream s;
    r.Serialize(s);
    return {s.Memory(), s.Memory() + s.DataSize()};
}

TNetStream StreamOf(const std::vector<uint8_t>& b)
{
    TNetStream s;
    if (!b.empty())
        s.WriteBuffer(b.data(), static_cast<int32_t>(b.size()));
    s.SetPosition(0);
    return s;
}

}  // namespace

TEST(GridReplies, SuccessFailureAndTextHaveTheirExactBytes)
{
    EXPECT_EQ(Bytes(TGridNetReplySuccess()), std::vector<uint8_t>{0});
    std::vector<uint8_t> f = Bytes(TGridNetReplyFailure(3));
    std::vector<uint8_t> expect = {1, 3, 0, 0, 0, 13, 0, 0, 0};
    for (char c : std::string("Not logged in")) {
        expect.push_back(uint8_t(c));
        expect.push_back(0);
    }
    for (int i = 0; i < 12; ++i)
        expect.push_back(0);
    EXPECT_EQ(f, expect);
    EXPECT_EQ(Bytes(TGridNetReplyText()), (std::vector<uint8_t>{7, 0, 0, 0, 0}));
    TNetStream s = StreamOf({7, 0, 0, 0, 0});
    auto r = TGridNetReply::Read(s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ToText(), "Text");
    EXPECT_TRUE(static_cast<TGridNetReplyText*>(r.get())->Strings.empty());
    EXPECT_EQ(Bytes(TGridNetReplyClients()), (std::vector<uint8_t>{200, 0, 0, 0, 0}));
}

TEST(GridReplies, UnknownTagsGiveNoClass)
{
    for (int tag : {8, 99, 115, 208, 255}) {
        TNetStream s = StreamOf({uint8_t(tag)});
        EXPECT_EQ(TGridNetReply::DeserializeClass(s), nullptr) << tag;
    }
    TNetStream s = StreamOf({207});
    auto cls = TGridNetReply::DeserializeClass(s);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls()->ToText(), "WorkerQuery");
    EXPECT_EQ(cls()->Tag, 207);
}

TEST(GridReplies, TruncatedOrInflatedRepliesRaiseInsteadOfReadingPastTheEnd)
{
    std::vector<std::vector<uint8_t>> bad = {
        {1, 3, 0},                          // failure cut short
        {2, 0xFF, 0xFF, 0xFF, 0x7F},        // connections: two billion
        {5, 1, 0, 0, 0},                    // one service, no bytes
        {200, 0x10, 0, 0, 0},               // sixteen clients, no bytes
        {7, 1, 0, 0, 0, 0xFF, 0xFF, 0, 0},  // a line of 65535 units, none there
    };
    for (const auto& b : bad) {
        TNetStream s = StreamOf(b);
        EXPECT_THROW(TGridNetReply::Read(s), EReadError) << int(b[0]);
    }
}

TEST(GridDescriptors, ConnectionsKeepTimeLastAndAreFoundByPeerAndPort)
{
    TGridNetServiceDesc svc;
    for (uint16_t port : {4000, 4001}) {
        auto c = std::make_unique<TGridNetConnectionDesc>();
        c->Peer = {MakeIP(10, 0, 0, 5), port};
        c->BytesSent = port;
        svc.Connections.push_back(std::move(c));
    }
    TNetStream s;
    svc.Serialize(s);
    s.SetPosition(0);
    TGridNetServiceDesc back;
    back.Deserialize(s);
    ASSERT_EQ(back.Connections.size(), 2u);
    EXPECT_EQ(back.Connections[0]->TimeLast, -1);
    EXPECT_EQ(back.GetConnection({MakeIP(10, 0, 0, 5), 4001})->BytesSent, 4001);
    EXPECT_EQ(back.GetConnection({MakeIP(10, 0, 0, 5), 4002}), nullptr);
}

TEST(GridServerDescriptors, WorkerWithoutItemAndEmptyClientRoundTrip)
{
    TGridNetServerWorkerDesc w;
    w.Id = 4;
    std::vector<uint8_t> b = Bytes(w);
    EXPECT_EQ(b.size(), 4u + 1 + 24 + 4 + 1);
    EXPECT_EQ(b.back(), 0);
    TNetStream s = StreamOf(b);
    TGridNetServerWorkerDesc back;
    back.Item.Valid = true;
    back.Deserialize(s);
    EXPECT_FALSE(back.Item.Valid);
    EXPECT_EQ(back.Id, 4);

    TGridNetServerClientDesc c;
    c.Name = "κόμβος";
    TNetStream cs;
    c.Serialize(cs);
    // The two counts sit before the byte counters.
    const uint8_t* m = cs.Memory() + cs.DataSize() - 16;
    EXPECT_EQ(std::vector<uint8_t>(m, m + 8), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(c.GetItemIndex(12), -1);
    EXPECT_EQ(c.GetItem(12), nullptr);
    auto item = std::make_unique<TGridNetServerItemDesc>();
    item->Valid = true;
    item->Id = 12;
    item->Contexts.push_back(std::make_unique<TGridNetServerContextDesc>());
    c.Items.push_back(std::move(item));
    TGridNetReplyServerClientQuery q;
    q.Client.CopyFrom2(c);
    TNetStream qs;
    q.Serialize(qs);
    qs.SetPosition(0);
    auto r = TGridNetReply::Read(qs);
    ASSERT_TRUE(r);
    auto& got = static_cast<TGridNetReplyServerClientQuery&>(*r).Client;
    EXPECT_EQ(got.Name, "κόμβος");
    EXPECT_EQ(got.GetItemIndex(12), 0);
    EXPECT_EQ(got.GetItem(12)->Contexts.size(), 1u);
}
