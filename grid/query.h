#pragma once
// The command language of grid nodes: its tokens, the scanner that makes
// them from a typed text, the query that carries them from console to node,
// and the parsers that turn a query into commands (one grammar for client
// nodes, one for server nodes).
#include "grid/common.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

// The language's tokens have names of their own in the program's binaries:
// the script interpreter has tokens of the same names in this namespace,
// and one process (and one source that reads both headers) holds both.
namespace grid_query {

enum TTokenId : uint8_t {
    tkAbort, tkBenchmark, tkBind, tkBroadcast, tkClient, tkClients, tkConnect, tkConnections, tkCreate,
    tkDelete, tkDisable, tkDisconnect, tkDot, tkEnable, tkFile, tkFiles, tkFreeze, tkGet, tkGroup, tkGroups,
    tkHelp, tkIdentity, tkImage, tkImages, tkItem, tkItems, tkLogin, tkLogout, tkMasq, tkPriority, tkQuery,
    tkRestart, tkResume, tkServer, tkServers, tkService, tkServices, tkSessions, tkShutdown, tkStart, tkStop,
    tkSuspend, tkTask, tkTasks, tkTerminate, tkUnmasq, tkUser, tkUsers, tkWorker, tkWorkers,
    tkBracketLeft, tkBracketRight, tkComma, tkEndOfLine, tkEndOfFile, tkIdentifier, tkLitBoolean,
    tkLitInteger, tkLitReal, tkLitRaw, tkLitString, tkMinus, tkPlus, tkUnknown,
    TokenIdCount
};
inline constexpr int GridKeywordCount = tkBracketLeft;

// The name of each kind in messages: the keyword itself, or for example
// "a left square bracket".
extern const char* const TokenNames[TokenIdCount];

struct TTokenValue {
    bool AsBoolean = false;
    int32_t AsInteger = 0;
    double AsReal = 0;
    std::string AsString;
    std::shared_ptr<TNetStream> AsRaw;
};

struct TToken {
    TTokenId Id = tkUnknown;
    TTokenValue Value;
    // 1-based index of its first character, characters consumed, and the
    // 1-based column and line of its first character.
    int32_t CharIndex = 0, CharLength = 0, LineCol = 0, LineIndex = 0;
};

}  // namespace grid_query

class EGridQueryError : public EGridException {
public:
    using EGridException::EGridException;
};

class EGridQueryScanError : public EGridQueryError {
public:
    EGridQueryScanError(const std::string& text, int32_t charIndex, int32_t lineCol, int32_t lineIndex)
        : EGridQueryError(text), CharIndex(charIndex), LineCol(lineCol), LineIndex(lineIndex) {}
    int32_t CharIndex, LineCol, LineIndex;
};

class EGridQueryParseError : public EGridQueryError {
public:
    EGridQueryParseError(const std::string& text, int32_t tokenIndex, int32_t lineCol, int32_t lineIndex)
        : EGridQueryError(text), TokenIndex(tokenIndex), LineCol(lineCol), LineIndex(lineIndex) {}
    int32_t TokenIndex, LineCol, LineIndex;
};

class TGridQuery;
class TGridQueryScanner;

// Resolves the text of a raw literal (a file name, an object of the
// console's) into bytes; false for a name it does not know.
using TGridNetQueryLitRawEvent = std::function<bool(TGridQueryScanner& sender, const std::string& name, TNetStream& stream)>;

class TGridQueryScanner {
public:
    explicit TGridQueryScanner(TGridQuery& parent) : Parent(parent) {}
    // Appends the text's tokens, always ending with an end of line and the
    // end of the text. Raises EGridQueryScanError.
    void Scan(const std::string& text);

    TGridQuery& Parent;
    std::string Text;
    int32_t CharIndex = 1, LineCol = 1, LineIndex = 1;
    TGridNetQueryLitRawEvent OnGetLitRaw;

private:
    char Next(int32_t ahead = 0) const;
    char Read(grid_query::TToken& token);
    [[noreturn]] void Raise(const std::string& message) const;
    void ScanNumber(grid_query::TToken& token);
    void ScanWord(grid_query::TToken& token);
    void ScanDelimited(grid_query::TToken& token, char close, const char* unterminated);
};

// The shared machinery of both grammars.
class TGridQueryParser : public TGridNetCommandParser {
public:
    explicit TGridQueryParser(TGridQuery& parent) : Parent(parent) {}
    // Parses every command of the query into the script; raises
    // EGridQueryParseError at the first token that fits no form.
    void Parse(TGridNetCommandScript& script) override;
    void TokenPosition(int32_t& lineCol, int32_t& lineIndex) const override;

    TGridQuery& Parent;
    int32_t TokenIndex = 0;
    const grid_query::TToken* Current = nullptr;
    TGridNetCommandScript* Script = nullptr;

    const grid_query::TToken& Peek(int32_t offset = 0) const;
    const grid_query::TToken& Expect(grid_query::TTokenId kind);
    bool ExpectBoolean() { return Expect(grid_query::tkLitBoolean).Value.AsBoolean; }
    int32_t ExpectInteger() { return Expect(grid_query::tkLitInteger).Value.AsInteger; }
    double ExpectReal() { return Expect(grid_query::tkLitReal).Value.AsReal; }
    const std::string& ExpectString() { return Expect(grid_query::tkLitString).Value.AsString; }
    std::shared_ptr<TNetStream> ExpectRaw() { return Expect(grid_query::tkLitRaw).Value.AsRaw; }
    int32_t ParseSignedInteger();
    double ParseSignedReal();
    // [ N N ... ]: the integers as 32-bit little-endian values.
    std::shared_ptr<TNetStream> ParseIntegerList();
    [[noreturn]] void RaiseExpected(std::initializer_list<grid_query::TTokenId> kinds) const;
    [[noreturn]] void RaiseExpectedText(const std::string& text) const;

protected:
    // Reads one command and the end of line behind it.
    virtual void ParseCommand() = 0;
    // Appends a command with its arguments, each at its token's position.
    struct TArg {
        const grid_query::TToken* At;
        TGridNetCommandArgTag Tag;
        int32_t Integer = 0;
        double Real = 0;
        std::shared_ptr<TNetStream> Raw;
    };
    static TArg Int(const grid_query::TToken& t) { return {&t, TGridNetCommandArgTag::atInteger, t.Value.AsInteger, 0, {}}; }
    static TArg Str(const grid_query::TToken& t) { return {&t, TGridNetCommandArgTag::atString, 0, 0, {}}; }
    static TArg Bool(const grid_query::TToken& t) { return {&t, TGridNetCommandArgTag::atBoolean, 0, 0, {}}; }
    static TArg Real(const grid_query::TToken& t, double v) { return {&t, TGridNetCommandArgTag::atReal, 0, v, {}}; }
    static TArg List(const grid_query::TToken& t, std::shared_ptr<TNetStream> s)
    {
        return {&t, TGridNetCommandArgTag::atRaw, 0, 0, std::move(s)};
    }
    TGridNetCommand* Command(TGridNetCommandId id, std::initializer_list<TArg> args = {});
    void AddArg(TGridNetCommand& command, const TArg& arg);
    // The parts both grammars share: login, logout, service, services,
    // sessions, help, identity, broadcast. False when the next token begins
    // none of them.
    bool ParseCommonCommand();
    // The action keyword that comes next, of those allowed.
    grid_query::TTokenId Action(std::initializer_list<grid_query::TTokenId> allowed);
};

class TGridClientQueryParser : public TGridQueryParser {
public:
    using TGridQueryParser::TGridQueryParser;

protected:
    void ParseCommand() override;

private:
    void ParseTaskCreate();
};

class TGridServerQueryParser : public TGridQueryParser {
public:
    using TGridQueryParser::TGridQueryParser;

protected:
    void ParseCommand() override;
};

// A scanned command text, on its way from console to node.
class TGridQuery {
public:
    TGridQuery() = default;
    TGridQuery(const TGridQuery&) = delete;
    TGridQuery& operator=(const TGridQuery&) = delete;

    void Serialize(TNetStream& s) const;
    // Raises EReadError for a cut stream and EGridQueryError for a token
    // kind beyond the last.
    void Deserialize(TNetStream& s);
    // The query as text lines: a one-line query gives the command and "#EOF".
    std::vector<std::string> ToText() const;

    std::vector<grid_query::TToken> Tokens;
    int32_t TokenCount = 0;
    TGridQueryScanner Scanner{*this};
    TGridClientQueryParser ParserClient{*this};
    TGridServerQueryParser ParserServer{*this};
    void* Data = nullptr;
};

// What is shown in place of a password.
inline constexpr const char* GridMaskedPassword = "********";

// A typed query line as it may be shown, kept or logged: the second
// argument of every login outside a literal (the password, quoted or not)
// becomes GridMaskedPassword; a password left open hides the rest of the
// line. Raw literals are not resolved.
std::string GridMaskedQueryLine(const std::string& line);

// Console-side states and events of a query.
enum class TGridNetQueryStatus { qsSuccess, qsErrorLocal, qsErrorRemote };

}  // namespace vialtro
