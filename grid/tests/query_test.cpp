#include "grid/query.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::grid_query;

namespace {

std::vector<TTokenId> Kinds(const TGridQuery& q)
{
    std::vector<TTokenId> k;
    for (int32_t i = 0; i < q.TokenCount; ++i)
        k.push_back(q.Tokens[static_cast<size_t>(i)].Id);
    return k;
}

// The commands of a text under one grammar, or the error's text.
struct TParsed {
    std::vector<TGridNetCommandId> Ids;
    std::vector<std::vector<TGridNetCommandArg>> Args;
    std::string Error;
};

TParsed Parse(const std::string& text, bool server = false)
{
    TGridQuery q;
    q.Scanner.Scan(text);
    TGridNetCommandScript script;
    TParsed r;
    try {
        if (server)
            q.ParserServer.Parse(script);
        else
            q.ParserClient.Parse(script);
    } catch (const EGridQueryParseError& e) {
        r.Error = e.what();
    }
    for (auto& c : script.Commands) {
        r.Ids.push_back(c->Id);
        r.Args.emplace_back(c->Args, c->Args + c->ArgCount);
    }
    return r;
}

}  // namespace

TEST(GridQueryScanner, NumbersWordsAndSignsScanAsTheLanguageSays)
{
    struct {
        const char* Text;
        std::vector<TTokenId> Kinds;
    } const cases[] = {
        {"", {tkEndOfLine, tkEndOfFile}},
        {"  \t ", {tkEndOfLine, tkEndOfFile}},
        {"LOGIN Login login", {tkLogin, tkLogin, tkLogin, tkEndOfLine, tkEndOfFile}},
        {"TRUE false dot .", {tkLitBoolean, tkLitBoolean, tkDot, tkDot, tkEndOfLine, tkEndOfFile}},
        {"12 12.5 12. -3", {tkLitInteger, tkLitReal, tkLitReal, tkMinus, tkLitInteger, tkEndOfLine, tkEndOfFile}},
        {"1..2", {tkLitInteger, tkDot, tkDot, tkLitInteger, tkEndOfLine, tkEndOfFile}},
        {"[3, 7] # x_1", {tkBracketLeft, tkLitInteger, tkComma, tkLitInteger, tkBracketRight, tkUnknown,
                          tkIdentifier, tkEndOfLine, tkEndOfFile}},
        {"a\r\nb\rc", {tkIdentifier, tkEndOfLine, tkIdentifier, tkEndOfLine, tkIdentifier, tkEndOfLine,
                       tkEndOfFile}},
    };
    for (const auto& c : cases) {
        TGridQuery q;
        q.Scanner.Scan(c.Text);
        EXPECT_EQ(Kinds(q), c.Kinds) << c.Text;
    }
    TGridQuery q;
    q.Scanner.Scan("12. 1..2 x\r\n'Anna Maria'");
    EXPECT_EQ(q.Tokens[0].Value.AsReal, 12.0);
    EXPECT_EQ(q.Tokens[1].Value.AsInteger, 1);
    EXPECT_EQ(q.Tokens[4].Value.AsInteger, 2);
    EXPECT_EQ(q.Tokens[5].Value.AsString, "x");
    EXPECT_EQ(q.Tokens[5].LineCol, 10);
    EXPECT_EQ(q.Tokens[7].Value.AsString, "Anna Maria");
    EXPECT_EQ(q.Tokens[7].LineIndex, 2);
    EXPECT_EQ(q.Tokens[7].LineCol, 1);
    EXPECT_EQ(q.Tokens[7].CharIndex, 13);
    EXPECT_EQ(q.Tokens[7].CharLength, 12);
}

TEST(GridQueryScanner, UnterminatedAndUnresolvedLiteralsRaiseScanErrorsWithTheirColumn)
{
    struct {
        const char* Text;
        const char* Error;
    } const cases[] = {
        {"login 'anna", "[Error] (12): Unterminated text literal"},
        {"task create <frames", "[Error] (20): Unterminated raw literal"},
        {"task create <frames>", "[Error] (21): Unexpected raw literal"},
        {"task 99999999999", "[Error] (17): '99999999999' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        TGridQuery q;
        try {
            q.Scanner.Scan(c.Text);
            ADD_FAILURE() << c.Text;
        } catch (const EGridQueryScanError& e) {
            EXPECT_STREQ(e.what(), c.Error);
            EXPECT_EQ(e.LineIndex, 1);
        }
    }
    TGridQuery q;
    q.Scanner.OnGetLitRaw = [](TGridQueryScanner&, const std::string& name, TNetStream& s) {
        if (name != "frames")
            return false;
        s.WriteInteger(7);
        return true;
    };
    q.Scanner.Scan("task create <frames>");
    EXPECT_EQ(q.Tokens[2].Value.AsRaw->DataSize(), 4);
    EXPECT_THROW(q.Scanner.Scan("<other>"), EGridQueryScanError);
}

TEST(GridQuery, RendersAndRoundTripsItsTokens)
{
    TGridQuery q;
    q.Scanner.OnGetLitRaw = [](TGridQueryScanner&, const std::string&, TNetStream& s) {
        s.WriteInteger(1);
        s.WriteInteger(2);
        return true;
    };
    q.Scanner.Scan("task 5 priority -2.5");
    EXPECT_EQ(Kinds(q), (std::vector<TTokenId>{tkTask, tkLitInteger, tkPriority, tkMinus, tkLitReal, tkEndOfLine,
                                               tkEndOfFile}));
    EXPECT_EQ(q.ToText(), (std::vector<std::string>{"task 5 priority - 2.5", "#EOF"}));

    TGridQuery r;
    r.Scanner.OnGetLitRaw = q.Scanner.OnGetLitRaw;
    r.Scanner.Scan("Login 'anna' 'x y' , . True <f> [ 0.125 +\r\nnext");
    EXPECT_EQ(r.ToText(),
              (std::vector<std::string>{"login 'anna' 'x y' a comma dot True <8> [ 0.125 +", "next", "#EOF"}));
    TNetStream s;
    r.Serialize(s);
    s.SetPosition(0);
    TGridQuery back;
    back.Deserialize(s);
    ASSERT_EQ(back.TokenCount, r.TokenCount);
    for (int32_t i = 0; i < r.TokenCount; ++i) {
        const TToken &a = r.Tokens[size_t(i)], &b = back.Tokens[size_t(i)];
        EXPECT_EQ(a.Id, b.Id);
        EXPECT_EQ(a.CharIndex, b.CharIndex);
        EXPECT_EQ(a.CharLength, b.CharLength);
        EXPECT_EQ(a.LineCol, b.LineCol);
        EXPECT_EQ(a.LineIndex, b.LineIndex);
        EXPECT_EQ(a.Value.AsBoolean, b.Value.AsBoolean);
        EXPECT_EQ(a.Value.AsReal, b.Value.AsReal);
        if (a.Id == tkIdentifier || a.Id == tkLitString) {
            EXPECT_EQ(a.Value.AsString, b.Value.AsString);
        }
    }
    // A keyword travels without its text.
    EXPECT_EQ(back.Tokens[0].Value.AsString, "");
    EXPECT_EQ(back.Tokens[6].Value.AsRaw->DataSize(), 8);
    EXPECT_EQ(back.ToText(), r.ToText());

    // A token kind beyond the last, or a count the bytes cannot hold, is refused.
    TNetStream bad;
    bad.WriteInteger(1);
    bad.WriteByte(64);
    for (int i = 0; i < 4; ++i)
        bad.WriteInteger(0);
    bad.SetPosition(0);
    EXPECT_THROW(back.Deserialize(bad), EGridQueryError);
    TNetStream huge;
    huge.WriteInteger(1 << 30);
    huge.SetPosition(0);
    EXPECT_THROW(back.Deserialize(huge), EReadError);
}

TEST(GridQueryParser, IntegerListsAreBlankSeparatedIntegers)
{
    auto args = Parse("servers [] bind");
    ASSERT_EQ(args.Ids, std::vector<TGridNetCommandId>{cmServersBind});
    EXPECT_EQ(args.Args[0][0].AsRaw->DataSize(), 0);
    args = Parse("servers [1 2 3] bind");
    ASSERT_EQ(args.Args[0][0].Tag, TGridNetCommandArgTag::atRaw);
    EXPECT_EQ(args.Args[0][0].AsRaw->DataSize(), 12);
    TGridQuery q;
    q.Scanner.Scan("[3 7]");
    TGridNetCommandScript script;
    q.ParserClient.Script = &script;
    auto list = q.ParserClient.ParseIntegerList();
    ASSERT_EQ(list->DataSize(), 8);
    EXPECT_EQ(list->ReadInteger(), 3);
    EXPECT_EQ(list->ReadInteger(), 7);
    EXPECT_EQ(Parse("servers [3, 7] bind").Error,
              "[Error] (11): A right square bracket or an integer literal was expected (a comma was found instead)");
}

TEST(GridQueryParser, ClientGrammarCommandsAndMessages)
{
    using A = TGridNetCommandArgTag;
    struct {
        const char* Text;
        TGridNetCommandId Id;
        std::vector<A> Tags;
    } const ok[] = {
        {"TASK 3 QUERY", cmTaskQuery, {A::atInteger}},
        {"task 3 priority 2", cmTaskPriority, {A::atInteger, A::atReal}},
        {"task 3 priority 2.0", cmTaskPriority, {A::atInteger, A::atReal}},
        {"group 3 priority 2.5", cmGroupPriority, {A::atInteger, A::atReal}},
        {"group 1 servers [4] bind", cmGroupServersBind, {A::atInteger, A::atRaw}},
        {"group 1 servers query", cmGroupServersQuery, {A::atInteger}},
        {"task 2 servers query", cmTaskServersQuery, {A::atInteger}},
        {"task create - 5 'a'", cmTaskCreate, {A::atInteger, A::atString}},
        {"task create + 2.5 true", cmTaskCreate, {A::atReal, A::atBoolean}},
        {"task create", cmTaskCreate, {}},
        {"task help", cmTaskHelp, {}},
        {"file 'a.avi' get", cmFileGet, {A::atString}},
        {"login 'anna' 'secret'", cmLogin, {A::atString, A::atString}},
        {"service 'visualizer' start 85", cmServiceStart, {A::atString, A::atInteger}},
        {"service 'remote' start", cmServiceStart, {A::atString}},
        {"servers", cmServers, {}},
        {"broadcast 6001", cmBroadcast, {A::atInteger}},
        {"image 2 restart", cmImageRestart, {A::atInteger}},
        {"server 1 disconnect", cmServerDisconnect, {A::atInteger}},
        {"user 'anna' query", cmUserQuery, {A::atString}},
        {"masq 'bob'", cmMasq, {A::atString}},
    };
    for (const auto& c : ok) {
        TParsed p = Parse(c.Text);
        ASSERT_EQ(p.Error, "") << c.Text;
        ASSERT_EQ(p.Ids, std::vector<TGridNetCommandId>{c.Id}) << c.Text;
        std::vector<A> tags;
        for (const auto& a : p.Args[0])
            tags.push_back(a.Tag);
        EXPECT_EQ(tags, c.Tags) << c.Text;
    }
    TParsed p = Parse("task 3 priority 2");
    EXPECT_EQ(p.Args[0][1].AsReal, 2.0);
    EXPECT_EQ(p.Args[0][1].LineCol, 17);
    p = Parse("task create - 5 'a'");
    EXPECT_EQ(p.Args[0][0].AsInteger, -5);
    EXPECT_EQ(p.Args[0][1].AsString, "a");
    p = Parse("login 'anna' 'secret'\r\nquery");
    EXPECT_EQ(p.Ids, (std::vector<TGridNetCommandId>{cmLogin, cmQuery}));

    struct {
        const char* Text;
        const char* Error;
    } const bad[] = {
        {"group 3 priority 2", "[Error] (18): A floating point literal was expected (an integer literal was found instead)"},
        {"login 'anna'", "[Error] (13): A text literal was expected (an end of line was found instead)"},
        {"file 'x'", "[Error] (9): Delete or Get was expected (an end of line was found instead)"},
        {"frobnicate", "[Error] (1): A command was expected (an identifier was found instead)"},
        {"workers", "[Error] (1): A command was expected (Workers was found instead)"},
        {"service 'main' 5", "[Error] (16): Connections, Start or Stop was expected (an integer literal was found instead)"},
        {"servers 5", "[Error] (9): An end of line, a left square bracket or Query was expected (an integer literal was found instead)"},
        {"task", "[Error] (5): Create, Help or an integer literal was expected (an end of line was found instead)"},
        {"task 1 priority -2", "[Error] (17): An integer literal or a floating point literal was expected (a minus sign was found instead)"},
        {"task create - x", "[Error] (15): An integer literal or a floating point literal was expected (an identifier was found instead)"},
        {"task create ,", "[Error] (13): A boolean literal, an integer literal, a floating point literal, a text literal or a raw literal was expected (a comma was found instead)"},
        {"servers [1] query", "[Error] (13): Bind was expected (Query was found instead)"},
        {"tasks 5", "[Error] (7): An end of line was expected (an integer literal was found instead)"},
    };
    for (const auto& c : bad)
        EXPECT_EQ(Parse(c.Text).Error, c.Error) << c.Text;
    // A parse error stops the whole query.
    EXPECT_TRUE(Parse("query\r\nfrobnicate").Error.size() > 0);
}

TEST(GridQueryParser, ServerGrammarCommandsAndMessages)
{
    struct {
        const char* Text;
        TGridNetCommandId Id;
    } const ok[] = {
        {"benchmark", cmBenchmark},       {"client 2 priority 1.5", cmClientPriority},
        {"client 2 query", cmClientQuery}, {"clients", cmClients},
        {"item 4 query", cmItemQuery},     {"items", cmItems},
        {"start", cmStart},                {"worker create", cmWorkerCreate},
        {"worker 1 terminate", cmWorkerTerminate}, {"workers", cmWorkers},
        {"shutdown", cmShutdown},          {"service 'main' connections", cmServiceConnections},
    };
    for (const auto& c : ok) {
        TParsed p = Parse(c.Text, true);
        ASSERT_EQ(p.Error, "") << c.Text;
        EXPECT_EQ(p.Ids, std::vector<TGridNetCommandId>{c.Id}) << c.Text;
    }
    EXPECT_EQ(Parse("tasks", true).Error, "[Error] (1): A command was expected (Tasks was found instead)");
    EXPECT_EQ(Parse("client 2 priority 2", true).Error,
              "[Error] (19): A floating point literal was expected (an integer literal was found instead)");
    EXPECT_EQ(Parse("worker 1", true).Error,
              "[Error] (9): Resume, Start, Suspend, Terminate or Query was expected (an end of line was found instead)");
    EXPECT_EQ(Parse("item 1 delete", true).Error, "[Error] (8): Query was expected (Delete was found instead)");
}

TEST(GridMaskedQueryLine, ThePasswordOfEveryLoginIsHiddenWhateverItsCaseQuotesOrPlace)
{
    const struct {
        const char* Line;
        const char* Shown;
    } cases[] = {
        {"login 'anna' 's3cret'", "login 'anna' '********'"},
        {"LOGIN  'anna'\t's3cret'  ", "LOGIN  'anna'\t'********'  "},
        // Typed without quotes, the password is still the second argument.
        {"login anna s3cret", "login anna ********"},
        {"login 'anna' 's3cret", "login 'anna' '********"},
        {"login 'anna' <s3cret>", "login 'anna' <********>"},
        {"identity login 'a' 'p1' login 'b' 'p2'", "identity login 'a' '********' login 'b' '********'"},
        // Nothing to hide: no password yet, or the word inside a literal or
        // another word.
        {"login 'anna'", "login 'anna'"},
        {"login 'abc", "login 'abc"},
        {"login", "login"},
        {"task create 'login x y'", "task create 'login x y'"},
        {"logins 'a' 'b'", "logins 'a' 'b'"},
        {"users", "users"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridMaskedQueryLine(c.Line), c.Shown) << c.Line;
}
