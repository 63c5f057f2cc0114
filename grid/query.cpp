#include "grid/query.h"

#include <charconv>
#include <cstdio>

namespace vialtro {

namespace grid_query {
const char* const TokenNames[TokenIdCount] = {
    "Abort", "Benchmark", "Bind", "Broadcast", "Client", "Clients", "Connect", "Connections", "Create",
    "Delete", "Disable", "Disconnect", "Dot", "Enable", "File", "Files", "Freeze", "Get", "Group", "Groups",
    "Help", "Identity", "Image", "Images", "Item", "Items", "Login", "Logout", "Masq", "Priority", "Query",
    "Restart", "Resume", "Server", "Servers", "Service", "Services", "Sessions", "Shutdown", "Start", "Stop",
    "Suspend", "Task", "Tasks", "Terminate", "Unmasq", "User", "Users", "Worker", "Workers",
    "a left square bracket", "a right square bracket", "a comma", "an end of line", "the end of the file",
    "an identifier", "a boolean literal", "an integer literal", "a floating point literal", "a raw literal",
    "a text literal", "a minus sign", "a plus sign", "an unknown token"};
}  // namespace grid_query

using namespace grid_query;

namespace {

std::string Capitalised(std::string m)
{
    if (!m.empty() && m[0] >= 'a' && m[0] <= 'z')
        m[0] = static_cast<char>(m[0] - 'a' + 'A');
    return m;
}

std::string ErrorText(int32_t lineCol, const std::string& message)
{
    return "[Error] (" + std::to_string(lineCol) + "): " + Capitalised(message);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool SameWord(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return i == a.size() && !b[i];
}

}  // namespace

// ---- hiding passwords ----

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The end of the argument that starts at i: a quoted literal up to and with
// its closing quote (npos when it is left open), else a run of non-blanks.
size_t ArgumentEnd(const std::string& s, size_t i)
{
    if (s[i] == '\'' || s[i] == '<') {
        const size_t close = s.find(s[i] == '\'' ? '\'' : '>', i + 1);
        return close == std::string::npos ? close : close + 1;
    }
    while (i < s.size() && !IsBlank(s[i]))
        ++i;
    return i;
}

}  // namespace

std::string GridMaskedQueryLine(const std::string& line)
{
    std::string out;
    out.reserve(line.size());
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        const char c = line[i];
        if (c == '\'' || c == '<') {
            const size_t end = ArgumentEnd(line, i);
            const size_t stop = end == std::string::npos ? n : end;
            out.append(line, i, stop - i);
            i = stop;
            continue;
        }
        if (!IsWordStart(c)) {
            out += c;
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && (IsWordStart(line[j]) || IsDigit(line[j])))
            ++j;
        const std::string word = line.substr(i, j - i);
        out += word;
        i = j;
        if (!SameWord(word, "Login"))
            continue;
        // The user, shown as typed; one left open holds the rest of the
        // line, and there is no password.
        while (i < n && IsBlank(line[i]))
            out += line[i++];
        if (i >= n)
            break;
        size_t end = ArgumentEnd(line, i);
        if (end == std::string::npos) {
            out.append(line, i, n - i);
            return out;
        }
        out.append(line, i, end - i);
        i = end;
        while (i < n && IsBlank(line[i]))
            out += line[i++];
        if (i >= n)
            break;
        // The password.
        end = ArgumentEnd(line, i);
        if (line[i] == '\'' || line[i] == '<') {
            out += line[i];
            out += GridMaskedPassword;
            if (end == std::string::npos)
                return out;
            out += line[end - 1];
        } else {
            out += GridMaskedPassword;
        }
        i = end;
    }
    return out;
}

// ---- the scanner ----

char TGridQueryScanner::Next(int32_t ahead) const
{
    size_t i = static_cast<size_t>(CharIndex - 1 + ahead);
    return i < Text.size() ? Text[i] : '\0';
}

char TGridQueryScanner::Read(TToken& token)
{
    char c = Next();
    ++CharIndex;
    ++LineCol;
    ++token.CharLength;
    if (c == '\r') {
        if (Next() == '\n')
            ++CharIndex;
        LineCol = 1;
        ++LineIndex;
    }
    return c;
}

void TGridQueryScanner::Raise(const std::string& message) const
{
    throw EGridQueryScanError(ErrorText(LineCol, message), CharIndex, LineCol, LineIndex);
}

void TGridQueryScanner::ScanNumber(TToken& token)
{
    const int32_t first = CharIndex;
    while (IsDigit(Next()))
        Read(token);
    if (Next() == '.' && Next(1) != '.') {
        Read(token);
        while (IsDigit(Next()))
            Read(token);
        token.Id = tkLitReal;
        const char* b = Text.data() + first - 1;
        const char* e = Text.data() + CharIndex - 1;
        std::from_chars(b, e, token.Value.AsReal);
        return;
    }
    token.Id = tkLitInteger;
    const char* b = Text.data() + first - 1;
    const char* e = Text.data() + CharIndex - 1;
    auto r = std::from_chars(b, e, token.Value.AsInteger);
    if (r.ec != std::errc())
        Raise("'" + std::string(b, e) + "' is not a valid integer value");
}

void TGridQueryScanner::ScanWord(TToken& token)
{
    const int32_t first = CharIndex;
    while (IsWordStart(Next()) || IsDigit(Next()))
        Read(token);
    std::string word = Text.substr(static_cast<size_t>(first - 1), static_cast<size_t>(CharIndex - first));
    if (SameWord(word, "True") || SameWord(word, "False")) {
        token.Id = tkLitBoolean;
        token.Value.AsBoolean = SameWord(word, "True");
        return;
    }
    token.Id = tkIdentifier;
    for (int k = 0; k < GridKeywordCount; ++k)
        if (SameWord(word, TokenNames[k])) {
            token.Id = static_cast<TTokenId>(k);
            break;
        }
    token.Value.AsString = std::move(word);
}

void TGridQueryScanner::ScanDelimited(TToken& token, char close, const char* unterminated)
{
    const int32_t first = CharIndex;
    while (Next() != '\0' && Next() != '\r' && Next() != close)
        Read(token);
    if (Next() != close)
        Raise(unterminated);
    const std::string inside = Text.substr(static_cast<size_t>(first - 1), static_cast<size_t>(CharIndex - first));
    Read(token);
    if (close == '\'') {
        token.Value.AsString = inside;
        return;
    }
    token.Value.AsRaw = std::make_shared<TNetStream>();
    if (!OnGetLitRaw)
        Raise("Unexpected raw literal");
    if (!OnGetLitRaw(*this, inside, *token.Value.AsRaw))
        Raise("Unknown raw literal");
    token.Value.AsRaw->SetPosition(0);
}

void TGridQueryScanner::Scan(const std::string& text)
{
    Text = text + "\r\n" + std::string(8, '\0');
    CharIndex = LineCol = LineIndex = 1;
    std::vector<TToken>& tokens = Parent.Tokens;
    for (;;) {
        while (Next() == ' ' || Next() == '\t') {
            ++CharIndex;
            ++LineCol;
        }
        if (static_cast<size_t>(Parent.TokenCount) >= tokens.size())
            tokens.resize(tokens.size() + 1024);
        TToken& t = tokens[static_cast<size_t>(Parent.TokenCount)];
        t = TToken{};
        t.CharIndex = CharIndex;
        t.LineCol = LineCol;
        t.LineIndex = LineIndex;
        const char c = Next();
        switch (c) {
        case '\0': Read(t); t.Id = tkEndOfFile; break;
        case '\r': Read(t); t.Id = tkEndOfLine; break;
        case '[': Read(t); t.Id = tkBracketLeft; break;
        case ']': Read(t); t.Id = tkBracketRight; break;
        case ',': Read(t); t.Id = tkComma; break;
        case '.': Read(t); t.Id = tkDot; break;
        case '-': Read(t); t.Id = tkMinus; break;
        case '+': Read(t); t.Id = tkPlus; break;
        case '\'':
            Read(t);
            t.Id = tkLitString;
            ScanDelimited(t, '\'', "Unterminated text literal");
            break;
        case '<':
            Read(t);
            t.Id = tkLitRaw;
            ScanDelimited(t, '>', "Unterminated raw literal");
            break;
        default:
            if (IsDigit(c))
                ScanNumber(t);
            else if (IsWordStart(c))
                ScanWord(t);
            else
                Read(t);
        }
        ++Parent.TokenCount;
        if (t.Id == tkEndOfFile)
            return;
    }
}

// ---- the query ----

void TGridQuery::Serialize(TNetStream& s) const
{
    s.WriteInteger(TokenCount);
    for (int32_t i = 0; i < TokenCount; ++i) {
        const TToken& t = Tokens[static_cast<size_t>(i)];
        s.WriteByte(t.Id);
        switch (t.Id) {
        case tkIdentifier:
        case tkLitString: s.WriteString(t.Value.AsString); break;
        case tkLitBoolean: s.WriteBoolean(t.Value.AsBoolean); break;
        case tkLitInteger: s.WriteInteger(t.Value.AsInteger); break;
        case tkLitReal: s.WriteDouble(t.Value.AsReal); break;
        case tkLitRaw: {
            TNetStream empty;
            s.WriteStream(t.Value.AsRaw ? static_cast<TMemoryStream&>(*t.Value.AsRaw) : empty);
            break;
        }
        default: break;
        }
        s.WriteInteger(t.CharIndex);
        s.WriteInteger(t.CharLength);
        s.WriteInteger(t.LineCol);
        s.WriteInteger(t.LineIndex);
    }
}

void TGridQuery::Deserialize(TNetStream& s)
{
    // Each token takes at least its kind and four positions.
    const int32_t n = s.ReadCount(1 + 16);
    std::vector<TToken> tokens(static_cast<size_t>(n));
    for (TToken& t : tokens) {
        const uint8_t id = s.ReadByte();
        if (id >= TokenIdCount)
            throw EGridQueryError("Unknown token kind " + std::to_string(id));
        t.Id = static_cast<TTokenId>(id);
        switch (t.Id) {
        case tkIdentifier:
        case tkLitString: t.Value.AsString = s.ReadString(); break;
        case tkLitBoolean: t.Value.AsBoolean = s.ReadBoolean(); break;
        case tkLitInteger: t.Value.AsInteger = s.ReadInteger(); break;
        case tkLitReal: t.Value.AsReal = s.ReadDouble(); break;
        case tkLitRaw: t.Value.AsRaw.reset(s.ReadStream()); break;
        default: break;
        }
        t.CharIndex = s.ReadInteger();
        t.CharLength = s.ReadInteger();
        t.LineCol = s.ReadInteger();
        t.LineIndex = s.ReadInteger();
    }
    Tokens = std::move(tokens);
    TokenCount = n;
}

std::vector<std::string> TGridQuery::ToText() const
{
    std::vector<std::string> lines;
    std::string line;
    auto flush = [&] {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines.push_back(line);
        line.clear();
    };
    for (int32_t i = 0; i < TokenCount; ++i) {
        const TToken& t = Tokens[static_cast<size_t>(i)];
        switch (t.Id) {
        case tkEndOfLine: flush(); continue;
        case tkBracketLeft: line += "["; break;
        case tkBracketRight: line += "]"; break;
        case tkEndOfFile: line += "#EOF"; break;
        case tkIdentifier: line += t.Value.AsString; break;
        case tkLitBoolean: line += t.Value.AsBoolean ? "True" : "False"; break;
        case tkLitInteger: line += std::to_string(t.Value.AsInteger); break;
        case tkLitReal: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.15g", t.Value.AsReal);
            line += buf;
            break;
        }
        case tkLitRaw: line += "<" + std::to_string(t.Value.AsRaw ? t.Value.AsRaw->DataSize() : 0) + ">"; break;
        case tkLitString: line += "'" + t.Value.AsString + "'"; break;
        case tkMinus: line += "-"; break;
        case tkPlus: line += "+"; break;
        default: {
            std::string name = TokenNames[t.Id];
            for (char& c : name)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            line += name;
        }
        }
        line += ' ';
    }
    flush();
    return lines;
}

// ---- the parser's shared steps ----

const TToken& TGridQueryParser::Peek(int32_t offset) const
{
    // A query from the network may lack its closing token: past the end
    // everything reads as the end of the text.
    static const TToken end = [] {
        TToken t;
        t.Id = tkEndOfFile;
        return t;
    }();
    const int64_t i = int64_t(TokenIndex) + offset;
    if (i < 0 || i >= Parent.TokenCount || static_cast<size_t>(i) >= Parent.Tokens.size())
        return end;
    return Parent.Tokens[static_cast<size_t>(i)];
}

const TToken& TGridQueryParser::Expect(TTokenId kind)
{
    const TToken& t = Peek();
    if (t.Id != kind)
        RaiseExpected({kind});
    Current = &t;
    ++TokenIndex;
    return t;
}

void TGridQueryParser::TokenPosition(int32_t& lineCol, int32_t& lineIndex) const
{
    lineCol = Current ? Current->LineCol : -1;
    lineIndex = Current ? Current->LineIndex : -1;
}

int32_t TGridQueryParser::ParseSignedInteger()
{
    if (Peek().Id == tkMinus) {
        Expect(tkMinus);
        // The literal is unsigned, so its negation always fits.
        return static_cast<int32_t>(-int64_t(ExpectInteger()));
    }
    if (Peek().Id == tkPlus)
        Expect(tkPlus);
    return ExpectInteger();
}

double TGridQueryParser::ParseSignedReal()
{
    if (Peek().Id == tkMinus) {
        Expect(tkMinus);
        return -ExpectReal();
    }
    if (Peek().Id == tkPlus)
        Expect(tkPlus);
    return ExpectReal();
}

std::shared_ptr<TNetStream> TGridQueryParser::ParseIntegerList()
{
    auto s = std::make_shared<TNetStream>();
    Expect(tkBracketLeft);
    while (Peek().Id != tkBracketRight) {
        if (Peek().Id != tkLitInteger)
            RaiseExpected({tkBracketRight, tkLitInteger});
        s->WriteInteger(ExpectInteger());
    }
    Expect(tkBracketRight);
    s->SetPosition(0);
    return s;
}

void TGridQueryParser::RaiseExpected(std::initializer_list<TTokenId> kinds) const
{
    std::string text;
    size_t i = 0;
    for (TTokenId k : kinds) {
        if (i > 0)
            text += i + 1 == kinds.size() ? " or " : ", ";
        text += TokenNames[k];
        ++i;
    }
    RaiseExpectedText(text);
}

void TGridQueryParser::RaiseExpectedText(const std::string& text) const
{
    const TToken& t = Peek();
    const std::string message = text + " was expected (" + TokenNames[t.Id] + " was found instead)";
    throw EGridQueryParseError(ErrorText(t.LineCol, message), TokenIndex, t.LineCol, t.LineIndex);
}

void TGridQueryParser::Parse(TGridNetCommandScript& script)
{
    Script = &script;
    script.Parser = this;
    TokenIndex = 0;
    Current = nullptr;
    while (Peek().Id != tkEndOfFile)
        ParseCommand();
    Expect(tkEndOfFile);
}

void TGridQueryParser::AddArg(TGridNetCommand& command, const TArg& arg)
{
    TGridNetCommandArg* a = nullptr;
    switch (arg.Tag) {
    case TGridNetCommandArgTag::atBoolean: a = &command.AddBoolean(arg.At->Value.AsBoolean); break;
    case TGridNetCommandArgTag::atInteger: a = &command.AddInteger(arg.Integer); break;
    case TGridNetCommandArgTag::atReal: a = &command.AddReal(arg.Real); break;
    case TGridNetCommandArgTag::atString: a = &command.AddString(arg.At->Value.AsString); break;
    case TGridNetCommandArgTag::atRaw: a = &command.AddRaw(arg.Raw); break;
    }
    a->LineCol = arg.At->LineCol;
    a->LineIndex = arg.At->LineIndex;
}

TGridNetCommand* TGridQueryParser::Command(TGridNetCommandId id, std::initializer_list<TArg> args)
{
    TGridNetCommand* c = Script->Add(id);
    for (const TArg& a : args)
        AddArg(*c, a);
    return c;
}

TTokenId TGridQueryParser::Action(std::initializer_list<TTokenId> allowed)
{
    const TTokenId next = Peek().Id;
    for (TTokenId k : allowed)
        if (k == next) {
            Expect(k);
            return k;
        }
    RaiseExpected(allowed);
}

bool TGridQueryParser::ParseCommonCommand()
{
    switch (Peek().Id) {
    case tkBroadcast: {
        Expect(tkBroadcast);
        TGridNetCommand* c = Command(cmBroadcast);
        if (Peek().Id == tkLitInteger)
            AddArg(*c, Int(Expect(tkLitInteger)));
        return true;
    }
    case tkHelp: Expect(tkHelp); Command(cmHelp); return true;
    case tkIdentity: Expect(tkIdentity); Command(cmIdentity); return true;
    case tkLogin: {
        Expect(tkLogin);
        const TToken& user = Expect(tkLitString);
        const TToken& password = Expect(tkLitString);
        Command(cmLogin, {Str(user), Str(password)});
        return true;
    }
    case tkLogout: Expect(tkLogout); Command(cmLogout); return true;
    case tkService: {
        Expect(tkService);
        const TToken& name = Expect(tkLitString);
        switch (Action({tkConnections, tkStart, tkStop})) {
        case tkConnections: Command(cmServiceConnections, {Str(name)}); break;
        case tkStart: {
            TGridNetCommand* c = Command(cmServiceStart, {Str(name)});
            if (Peek().Id == tkLitInteger)
                AddArg(*c, Int(Expect(tkLitInteger)));
            break;
        }
        default: Command(cmServiceStop, {Str(name)}); break;
        }
        return true;
    }
    case tkServices: Expect(tkServices); Command(cmServices); return true;
    case tkSessions: Expect(tkSessions); Command(cmSessions); return true;
    case tkQuery: Expect(tkQuery); Command(cmQuery); return true;
    case tkShutdown: Expect(tkShutdown); Command(cmShutdown); return true;
    default: return false;
    }
}

}  // namespace vialtro
