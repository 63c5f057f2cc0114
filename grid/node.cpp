/*
 * Serves a grid node's users and their command sessions, from password hashes and the user list to
 * the remote service. A query, typed locally or received over a connection, is parsed into
 * commands that leave their result in the session's Reply, which then goes back to whoever asked.
 * A remote connection passes through RemoteConnect, RemoteExecute and RemoteDisconnect, and
 * carries its session in Data between them. The user and session lists are shared by the
 * connection threads under the node's Critical lock. Sessions point into the user list, so they
 * must be closed before the users go.
 */
#include "grid/node.h"

#include "core/date_time.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace vialtro {

// The query language's tokens by their own names.
using namespace grid_query;

// ---- passwords ----

namespace {

// Two lowercase digits per byte, high half first, so the byte 167 gives "a7". Unhex reads this
// form back.
std::string Hex(const unsigned char* p, size_t n)
{
    static const char* const digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// Refuses an empty text, an odd number of digits and more than 512 digits (256 bytes). After a bad
// digit `out` keeps the bytes decoded so far, so it counts only when the result is true.
bool Unhex(const std::string& s, std::vector<unsigned char>& out)
{
    if (s.size() % 2 != 0 || s.empty() || s.size() > 512)
        return false;
    // The value of one digit in either case, or -1 for any other character. "a7" gives 10 and 7,
    // which make 10 * 16 + 7 = 167.
    auto v = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    out.clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = v(s[i]), lo = v(s[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

// Fills exactly `n` bytes and returns false when the library fails. The same password, salt, count
// and length give the same bytes again, which is what lets GridCheckPassword verify a stored hash.
bool Derive(const std::string& password, const std::vector<unsigned char>& salt, int32_t iterations,
            unsigned char* out, size_t n)
{
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                             static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(n), out) == 1;
}

// Marks a stored password as hashed; a stored text that starts differently is compared as it
// stands. LoadUsers has the same literal of its own, so the two must change together.
constexpr const char* HashPrefix = "pbkdf2-sha256$";

}  // namespace

// The result is the prefix, the iteration count, 32 hex digits of salt and 64 of hash, parted by
// '$'. Salt and count travel with the hash, so a hash made with another count can still be checked
// later.
std::string GridHashPassword(const std::string& password, int32_t iterations)
{
    std::vector<unsigned char> salt(16);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw EGridException("No random bytes for a password salt");
    unsigned char hash[32];
    if (!Derive(password, salt, iterations, hash, sizeof hash))
        throw EGridException("Password hashing failed");
    return HashPrefix + std::to_string(iterations) + "$" + Hex(salt.data(), salt.size()) + "$" + Hex(hash, sizeof hash);
}

// Sets `plain` on every path, to tell the caller that the stored text carries no hash prefix. A
// malformed hash counts as a wrong password and raises nothing.
bool GridCheckPassword(const std::string& stored, const std::string& given, bool& plain)
{
    plain = stored.rfind(HashPrefix, 0) != 0;
    // CRYPTO_memcmp compares one given length, so the sizes must be found equal first. Its time
    // does not depend on where the texts differ.
    if (plain)
        return stored.size() == given.size() && CRYPTO_memcmp(stored.data(), given.data(), stored.size()) == 0;
    const std::string rest = stored.substr(std::char_traits<char>::length(HashPrefix));
    // When the first '$' is missing, the second search starts at npos and fails too. With
    // "1000$ab$cd", a is 4 and b is 7, so the count is "1000", the salt digits "ab" and the hash
    // digits "cd".
    const size_t a = rest.find('$'), b = rest.find('$', a == std::string::npos ? a : a + 1);
    if (a == std::string::npos || b == std::string::npos)
        return false;
    int32_t iterations = 0;
    try {
        iterations = std::stoi(rest.substr(0, a));
    } catch (const std::exception&) {
        return false;
    }
    std::vector<unsigned char> salt, hash;
    // The count comes from the stored text, so its upper bound limits how long one check can
    // compute; below 1 there is nothing to derive.
    if (iterations < 1 || iterations > 10000000 || !Unhex(rest.substr(a + 1, b - a - 1), salt) ||
        !Unhex(rest.substr(b + 1), hash))
        return false;
    // The derived length follows the stored hash, so both buffers compared below have the same
    // size.
    std::vector<unsigned char> got(hash.size());
    if (!Derive(given, salt, iterations, got.data(), got.size()))
        return false;
    return CRYPTO_memcmp(got.data(), hash.data(), hash.size()) == 0;
}

// Splits at commas and also at blanks, and strips the quotes of a quoted field. The line "a
// ""b""", x,1 gives the three fields a "b", x and 1. A blank line gives no field at all, while
// a,,b gives an empty one in the middle.
std::vector<std::string> GridSplitUserLine(const std::string& line)
{
    std::vector<std::string> fields;
    size_t i = 0;
    const size_t n = line.size();
    // Control characters count as blanks too. The cast keeps the bytes of UTF-8 letters, negative
    // where char is signed, from passing as blanks.
    auto separator = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (i < n) {
        while (i < n && separator(line[i]))
            ++i;
        if (i >= n)
            break;
        std::string f;
        if (line[i] == '"') {
            ++i;
            while (i < n) {
                if (line[i] == '"') {
                    // A doubled quote inside quotes stands for one quote character; a single one
                    // ends the quoted part.
                    if (i + 1 < n && line[i + 1] == '"') {
                        f += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                f += line[i++];
            }
            // Text right after the closing quote still belongs to the field, so "ab"c reads as
            // abc.
            while (i < n && line[i] != ',' && !separator(line[i]))
                f += line[i++];
        } else {
            while (i < n && line[i] != ',' && !separator(line[i]))
                f += line[i++];
        }
        fields.push_back(f);
        // Blanks before a comma are skipped first, so that "a ,b" gives two fields and not an
        // empty one between them.
        while (i < n && separator(line[i]))
            ++i;
        if (i < n && line[i] == ',') {
            ++i;
            // A comma at the very end leaves one more empty field.
            if (i >= n)
                fields.emplace_back();
        }
    }
    return fields;
}

// Builds the line that GridSplitUserLine takes apart again: the name, the password's hash, and 1
// or 0 for the privilege.
std::string GridUserLine(const std::string& name, const std::string& password, bool privileged, int32_t iterations)
{
    // A password of blanks alone would let anyone who knows the name (and
    // presses the space bar) log in; a user without a name is nobody.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    // all_of is true for an empty text, so this one test refuses both the empty and the blank
    // password; the name is tested the same way.
    if (std::all_of(password.begin(), password.end(), blank))
        throw EGridException("The password is empty or blank; give a password with at least one other character");
    if (std::all_of(name.begin(), name.end(), blank))
        throw EGridException("The user name is empty or blank; give the user a name");
    std::string field = name;
    // Commas, quotes and blanks would split or change the name on reading, so such a name is
    // quoted with its quotes doubled: Al "B" becomes "Al ""B""".
    const bool quote = name.find_first_of(",\"") != std::string::npos || std::any_of(name.begin(), name.end(), blank);
    if (quote) {
        field = "\"";
        for (char c : name)
            field += c == '"' ? std::string("\"\"") : std::string(1, c);
        field += "\"";
    }
    // The hash consists of letters, digits, '-' and '$', so it needs no quotes. LoadUsers grants
    // the privilege for exactly "1".
    return field + "," + GridHashPassword(password, iterations) + "," + (privileged ? "1" : "0");
}

// A length below 16 is raised to 16, so the result may be longer than asked for.
std::string GridRandomPassword(size_t length)
{
    static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // sizeof counts the closing zero of the literal, which must not become a letter.
    constexpr unsigned Letters = sizeof Alphabet - 1;  // 62
    length = std::max<size_t>(length, 16);
    std::string password;
    // Dropped bytes can leave a batch of 32 short of the wanted length, so batches are drawn until
    // it is full.
    while (password.size() < length) {
        unsigned char bytes[32];
        if (RAND_bytes(bytes, sizeof bytes) != 1)
            throw EGridException("No random bytes for a password");
        // Bytes of 248 and more are dropped, so that each letter is as likely.
        for (unsigned char b : bytes)
            if (b < 256 / Letters * Letters && password.size() < length)
                password += Alphabet[b % Letters];
    }
    return password;
}

// Returns false when the path already exists and leaves what is there untouched; other failures
// raise. The user written is privileged.
bool GridCreateUsersFile(const std::string& path, const std::string& name, const std::string& password)
{
    std::error_code ec;
    // An error here is not looked at, because the open below fails when the directory is missing.
    // The line is also built before the open, so a refused name or password leaves no file behind.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string line = GridUserLine(name, password, true) + "\r\n";
    // Made only when missing, in one step, never through a link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        throw EGridException("Cannot create file \"" + path + "\"");
    }
    // The mode given to open is reduced by the process's umask; this sets it to exactly 0600.
    bool ok = ::fchmod(fd, 0600) == 0;
    // write may take only part of the line, so the loop goes on from `done`. An interrupted call
    // is repeated, and a result of 0 counts as a failure so that the loop cannot spin.
    for (size_t done = 0; ok && done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    // close stands first so that it runs even after a failed write; its own failure also counts,
    // since it may report a late write error.
    ok = ::close(fd) == 0 && ok;
    // A partial file left behind would make the next call return false as if the users file were
    // there, so it is removed.
    if (!ok) {
        ::unlink(path.c_str());
        throw EGridException("Cannot write file \"" + path + "\"");
    }
    return true;
}

// ---- the session ----

TGridNetSession::TGridNetSession(TGridNet& parent, TNetTCPServerClient* connection)
    : Parent(parent), Id(parent.IdBrokerSessions.NextId()), Remote(connection != nullptr), TCPOut(connection)
{
    // Without a connection the session is a local one and has no addresses to copy.
    if (connection) {
        Bound = connection->Bound;
        Peer = connection->Peer;
    }
    TimeEst = TimeLast = DateTimeNow();
}

void TGridNetSession::SendMessage(std::unique_ptr<TGridMsg> msg) { Parent.SendMessage(std::move(msg)); }

// Reply holds one answer, so an error replaces whatever an earlier command left there.
void TGridNetSession::Error(int32_t code) { Reply = std::make_unique<TGridNetReplyFailure>(code); }

void TGridNetSession::Error(int32_t lineCol, int32_t lineIndex, int32_t code, const std::string& message)
{
    auto f = std::make_unique<TGridNetReplyFailure>(code);
    f->ParseLineCol = lineCol;
    f->ParseLineIndex = lineIndex;
    f->ParseErrorMessage = message;
    Reply = std::move(f);
}

// Takes the position from the argument itself, so `argIndex` must be below ArgCount.
void TGridNetSession::ValidationError(int32_t argIndex, const std::string& message)
{
    const TGridNetCommandArg& a = Command->Args[argIndex];
    Error(a.LineCol, a.LineIndex, 1, message);
}

// On false the failure is already in Reply, so the calling handler has only to return.
// ValidateArgType and PortArgument keep the same rule.
bool TGridNetSession::ValidateArgCount(int32_t count)
{
    if (Command->ArgCount == count)
        return true;
    Error(16);
    return false;
}

// The index is tested before Args is read, so a missing argument ends as a count error and not as
// a read past the list.
bool TGridNetSession::ValidateArgType(int32_t argIndex, TGridNetCommandArgTag tag)
{
    if (argIndex < Command->ArgCount && Command->Args[argIndex].Tag == tag)
        return true;
    if (argIndex >= Command->ArgCount) {
        Error(16);
        return false;
    }
    ValidationError(argIndex, NetFormat("Incorrect argument type (%s expected, %s found instead)",
                                        GridNetCommandArgTagName(tag),
                                        GridNetCommandArgTagName(Command->Args[argIndex].Tag)));
    return false;
}

std::string TGridNetSession::GetHelpDir() const { return Parent.SystemDir + "Help/"; }

// The user whose place is taken when AsUser is set, else the one logged in. ExecuteCommand tests
// the privilege on CurrentUser itself, so AsUser does not change it.
TGridNetUser* TGridNetSession::GetCurrentUser() const
{
    if (!CurrentUser)
        return nullptr;
    return CurrentUser->AsUser ? CurrentUser->AsUser : CurrentUser;
}

// The permission tests come before any handler and answer through Reply. Commands not handled here
// go to HandleCommand, and one that it refuses raises, which ExecuteScript turns into a failure
// reply.
void TGridNetSession::ExecuteCommand(TGridNetCommand& command)
{
    Command = &command;
    const TGridNetCommandPermission p = GridNetCommandPermission(command.Id);
    if (p.NeedsLogin && !CurrentUser)
        return Error(3);
    if (command.Id == cmLogin && CurrentUser)
        return Error(4);
    // A command that needs the privilege must also need a login, because only the login test above
    // rules out a null CurrentUser.
    if (p.NeedsPrivilege && !CurrentUser->Privileged)
        return Error(22);
    switch (command.Id) {
    case cmIdentity: return DoIdentity();
    case cmLogin: return DoLogin();
    case cmLogout: return DoLogout();
    case cmSessions: return DoSessions();
    default:
        if (!HandleCommand(command))
            throw EGridException("Unknown command");
    }
}

// Reads an optional last argument. With index 1, two arguments make Args[1] the port, and any
// other count keeps `fallback`. The ends 0 and 65535 are accepted, while 70000 is refused; false
// means that Reply holds the failure.
bool TGridNetSession::PortArgument(int32_t index, uint16_t fallback, uint16_t& port)
{
    port = fallback;
    if (Command->ArgCount != index + 1)
        return true;
    if (!ValidateArgType(index, TGridNetCommandArgTag::atInteger))
        return false;
    const int32_t p = Command->Args[index].AsInteger;
    if (p < 0 || p > 65535) {
        Error(14);
        return false;
    }
    port = static_cast<uint16_t>(p);
    return true;
}

void TGridNetSession::RemoteConnections(std::vector<std::unique_ptr<TGridNetConnectionDesc>>& out, bool bytes)
{
    const TDateTime now = DateTimeNow();
    // Connection threads add and remove sessions under this lock, so the walk needs it. The
    // descriptions are copies and outlive it.
    std::lock_guard lock(Parent.Critical);
    for (auto& s : Parent.Sessions)
        if (s->Remote) {
            out.push_back(TGridNetConnectionDesc::Make(s->Bound, s->Peer, s->TimeEst, s->TimeLast, now));
            if (bytes) {
                out.back()->BytesSent = s->BytesSent;
                out.back()->BytesReceived = s->BytesReceived;
            }
        }
}

void TGridNetSession::VisualiserConnections(std::vector<std::unique_ptr<TGridNetConnectionDesc>>& out, bool bytes)
{
    if (!Parent.MsgSender)
        return;
    // `out` may already hold other connections; only those added from here on have their count
    // cleared.
    const size_t first = out.size();
    Parent.MsgSender->GetConnections(out);
    if (!bytes)
        for (size_t i = first; i < out.size(); ++i)
            out[i]->BytesSent = 0;
}

// `connections` is asked only for running services of protocol 0; a stopped service is shown with
// port 0 and no connections.
void TGridNetSession::ServicesReply(
    std::initializer_list<TServiceState> services,
    const std::function<void(const std::string&, std::vector<std::unique_ptr<TGridNetConnectionDesc>>&)>& connections)
{
    auto r = std::make_unique<TGridNetReplyServices>();
    for (const auto& s : services) {
        auto d = std::make_unique<TGridNetServiceDesc>();
        d->Name = s.Name;
        d->Protocol = s.Protocol;
        d->Running = s.Running;
        d->Port = s.Running ? s.Port : 0;
        if (s.Protocol == 0 && s.Running)
            connections(s.Name, d->Connections);
        r->Services.push_back(std::move(d));
    }
    Reply = std::move(r);
}

// A file that cannot be opened raises, and ExecuteScript answers with the message.
void TGridNetSession::AppendHelpFile(const char* file, std::vector<std::string>& lines)
{
    const std::string path = GetHelpDir() + file;
    std::ifstream f(path, std::ios::binary);
    if (!f)
        throw EGridException("Cannot open file \"" + path + "\"");
    std::string line;
    // Help texts are short; a runaway file is cut.
    for (int n = 0; n < 10000 && std::getline(f, line); ++n) {
        // getline removes only the line feed, so a file with CR LF endings would keep a carriage
        // return on each line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
}

// The result tells whether the name was recognised, not whether the service started: an already
// running service gives a failure reply and still true. A start that raises never reaches the
// success reply.
bool TGridNetSession::StartNodeService(const std::string& name, uint16_t port)
{
    if (name == "remote") {
        if (Parent.ServiceRemote)
            return Error(8), true;
        Parent.ServiceRemoteStart(port);
    } else if (name == "visualizer" && Parent.MsgSender) {
        if (Parent.MsgSender->ServiceRemote)
            return Error(8), true;
        Parent.MsgSender->ServiceRemoteStart(port);
    } else {
        return false;
    }
    Reply = std::make_unique<TGridNetReplySuccess>();
    return true;
}

// As with StartNodeService, false means only that no service of this name is known here.
bool TGridNetSession::StopNodeService(const std::string& name)
{
    if (name == "remote") {
        if (!Parent.ServiceRemote)
            return Error(9), true;
        // Stopping ends every remote session, this one too, and waits for
        // them: a remote session cannot wait for itself.
        if (Remote)
            return Error(2), true;
        Parent.ServiceRemoteStop();
    } else if (name == "visualizer" && Parent.MsgSender) {
        if (!Parent.MsgSender->ServiceRemote)
            return Error(9), true;
        Parent.MsgSender->ServiceRemoteStop();
    } else {
        return false;
    }
    Reply = std::make_unique<TGridNetReplySuccess>();
    return true;
}

// A privileged user gets both texts, the privileged one first.
void TGridNetSession::HelpReply(const char* none, const char* privileged, const char* plain)
{
    auto r = std::make_unique<TGridNetReplyText>();
    if (!CurrentUser) {
        r->Strings = {"Not logged in:", ""};
        AppendHelpFile(none, r->Strings);
    } else {
        if (CurrentUser->Privileged) {
            r->Strings = {"Privileged:", ""};
            AppendHelpFile(privileged, r->Strings);
            r->Strings.emplace_back();
        }
        r->Strings.insert(r->Strings.end(), {"Non-privileged:", ""});
        AppendHelpFile(plain, r->Strings);
    }
    // Set only after the files have been read, so a missing one leaves no half-built help as the
    // answer.
    Reply = std::move(r);
}

void TGridNetSession::DoIdentity()
{
    auto r = std::make_unique<TGridNetReplyIdentity>();
    // Login and Close change the user under this lock, so both names are read under it too.
    std::lock_guard lock(Parent.Critical);
    if (CurrentUser) {
        r->UserName = CurrentUser->Name;
        if (CurrentUser->AsUser)
            r->MasqName = CurrentUser->AsUser->Name;
    }
    Reply = std::move(r);
}

// Checks the password and takes the user for this session in one locked step, then answers and
// announces the login after the lock is released.
void TGridNetSession::DoLogin()
{
    if (!ValidateArgCount(2) || !ValidateArgType(0, TGridNetCommandArgTag::atString) ||
        !ValidateArgType(1, TGridNetCommandArgTag::atString))
        return;
    // A copy, so that the reply and the message below do not touch the user outside the lock.
    std::string name;
    {
        std::lock_guard lock(Parent.Critical);
        TGridNetUser* u = Parent.GetUser(Command->Args[0].AsString);
        bool plain = false;
        // An unknown user and a wrong password look the same from outside.
        if (!u || !GridCheckPassword(u->Password, Command->Args[1].AsString, plain))
            return Error(6);
        // One user can be logged in from one session at a time. The test and the setting of
        // LoggedIn share the lock, so two sessions cannot both pass.
        if (u->LoggedIn)
            return Error(5);
        CurrentUser = u;
        u->LoggedIn = true;
        u->AsUser = nullptr;
        name = u->Name;
    }
    auto r = std::make_unique<TGridNetReplyIdentityState>();
    r->UserName = name;
    Reply = std::move(r);
    auto m = std::make_unique<TGridMsgSessionUser>();
    m->SessionId = Id;
    m->Login = true;
    m->UserName = name;
    SendMessage(std::move(m));
}

// Gives the user back but keeps the session in the list; the same console can log in again.
void TGridNetSession::DoLogout()
{
    Close();
    Reply = std::make_unique<TGridNetReplyIdentityState>();
    auto m = std::make_unique<TGridMsgSessionUser>();
    m->SessionId = Id;
    m->Login = false;
    SendMessage(std::move(m));
}

// Frees the user for another login. A second call finds no user and does nothing, so CloseSession
// can call it after a logout.
void TGridNetSession::Close()
{
    std::lock_guard lock(Parent.Critical);
    if (CurrentUser) {
        CurrentUser->LoggedIn = false;
        CurrentUser->AsUser = nullptr;
        CurrentUser = nullptr;
    }
}

// Takes no lock itself, so DoSessions can call it while holding Critical. The description is a
// copy and may outlive the session.
void TGridNetSession::Describe(TGridNetSessionDesc& d) const
{
    d.Id = Id;
    d.Remote = Remote;
    d.Bound = Bound;
    d.Peer = Peer;
    d.LoggedIn = CurrentUser != nullptr;
    d.UserName = CurrentUser ? CurrentUser->Name : std::string();
    d.BytesSent = BytesSent;
    d.BytesReceived = BytesReceived;
}

void TGridNetSession::DoSessions()
{
    auto r = std::make_unique<TGridNetReplySessions>();
    std::lock_guard lock(Parent.Critical);
    for (const auto& s : Parent.Sessions) {
        auto d = std::make_unique<TGridNetSessionDesc>();
        s->Describe(*d);
        r->Sessions.push_back(std::move(d));
    }
    Reply = std::move(r);
}

namespace {

// The query's lines with the password of every login hidden.
std::vector<std::string> MaskedText(const TGridQuery& query)
{
    // Works on a copy because ParseQuery still needs the real password from the original.
    TGridQuery copy;
    // TokenCount, not the size of Tokens, says how many tokens belong to the query, so anything
    // after it is left out.
    copy.Tokens.assign(query.Tokens.begin(), query.Tokens.begin() + std::min<size_t>(query.Tokens.size(), size_t(query.TokenCount)));
    copy.TokenCount = static_cast<int32_t>(copy.Tokens.size());
    // Looks for a login token followed by two string literals and hides the second. Written as i +
    // 2 < size, the test also holds for fewer than three tokens, where size - 2 would wrap around.
    for (size_t i = 0; i + 2 < copy.Tokens.size(); ++i)
        if (copy.Tokens[i].Id == tkLogin && copy.Tokens[i + 1].Id == tkLitString &&
            copy.Tokens[i + 2].Id == tkLitString)
            copy.Tokens[i + 2].Value.AsString = GridMaskedPassword;
    return copy.ToText();
}

}  // namespace

// A failed command does not stop the ones after it, and each reply replaces the one before, so the
// console sees the last.
void TGridNetSession::ExecuteScript(TGridNetCommandScript& script)
{
    for (auto& c : script.Commands) {
        Command = c.get();
        try {
            ExecuteCommand(*c);
        } catch (const std::exception& e) {
            // A failing handler answers; the session goes on.
            Error(-1, -1, 0, e.what());
            // The Error call just above has put a TGridNetReplyFailure into Reply, which makes
            // this cast valid.
            static_cast<TGridNetReplyFailure&>(*Reply).ErrorMessage = e.what();
        }
    }
}

// Announces the query, runs it and leaves a Reply that is never null, which both callers rely on.
void TGridNetSession::ExecuteQuery(TGridQuery& query)
{
    auto m = std::make_unique<TGridMsgSessionQuery>();
    m->SessionId = Id;
    // Sent before parsing, so that a query with a syntax error is announced as well, and with its
    // login passwords masked.
    m->QueryText = MaskedText(query);
    m->BytesReceived = BytesReceived;
    SendMessage(std::move(m));
    TGridNetCommandScript script;
    try {
        // The whole text is parsed before the first command runs, so a parse error means that no
        // command was executed.
        ParseQuery(query, script);
        ExecuteScript(script);
    } catch (const EGridQueryParseError& e) {
        Error(e.LineCol, e.LineIndex, 0, e.what());
    }
    // A query without commands, or a handler that answers nothing, gets a failure here, because
    // Reply is used unchecked from now on.
    if (!Reply)
        Error(0);
    // For a remote session ReceiveAndAnswer sends this message itself, once the size of the reply
    // has been added to BytesSent.
    if (!Remote) {
        auto r = std::make_unique<TGridMsgSessionReply>();
        r->SessionId = Id;
        r->ReplyText = Reply->ToText();
        r->BytesSent = BytesSent;
        SendMessage(std::move(r));
    }
}

// The handler for raw literals must be in place before the scan that uses it. An exception from
// the scan goes to the caller, as only ExecuteQuery turns errors into replies. Moving Reply out
// leaves none for the next query.
std::unique_ptr<TGridNetReply> TGridNetSession::DoLocalQuery(const std::string& text, TGridNetQueryLitRawEvent rawLiterals)
{
    TGridQuery q;
    q.Scanner.OnGetLitRaw = std::move(rawLiterals);
    q.Scanner.Scan(text);
    ExecuteQuery(q);
    return std::move(Reply);
}

// Handles one query from start to end: receive the body, read and execute it, send the reply,
// announce it. Errors in the body are answered, while transfer errors leave this method and end
// the session's loop.
void TGridNetSession::ReceiveAndAnswer(TNetTCPConnection& connection)
{
    TNetTCPTransfer in;
    in.Connection = &connection;
    // The three handlers serve both directions, and Sending tells them apart in the start message.
    auto started = [this](TNetTCPTransfer* t, int64_t size, int32_t block) {
        auto m = std::make_unique<TGridMsgTransfer>();
        m->Action = TGridMsgTransferAction::taStart;
        m->SessionId = Id;
        m->Sending = t->Sending;
        m->Size = size;
        m->BlockSize = block;
        SendMessage(std::move(m));
    };
    auto progress = [this](TNetTCPTransfer*, int32_t count, int64_t total, int32_t last) {
        auto m = std::make_unique<TGridMsgTransferProgress>();
        m->SessionId = Id;
        m->Count = count;
        m->Total = total;
        m->Last = last;
        SendMessage(std::move(m));
    };
    auto finished = [this](TNetTCPTransfer*, int32_t, int64_t) {
        auto m = std::make_unique<TGridMsgTransfer>();
        m->Action = TGridMsgTransferAction::taFinish;
        m->SessionId = Id;
        SendMessage(std::move(m));
    };
    in.OnStart = started;
    in.OnProgress = progress;
    in.OnFinish = finished;
    TNetStream query;
    in.Receive(query);
    // Counted before the state is looked at, so the bytes of a cancelled transfer are included.
    BytesReceived += static_cast<int32_t>(query.DataSize());
    if (in.GetState() != TNetTCPTransferState::tsCompleted)
        return;  // the console cancelled: wait for the next one
    query.SetPosition(0);
    {
        TGridQuery q;
        try {
            q.Deserialize(query);
            // Reached only when the query could be read, so a malformed body does not count as
            // activity.
            TimeLast = DateTimeNow();
            ExecuteQuery(q);
        } catch (const EStreamError&) {
            // A body that ends too early is answered with a failure, and the connection stays open
            // for the next query.
            Error(0);
        } catch (const EGridQueryError& e) {
            Error(-1, -1, 0, e.what());
        }
    }
    // Taken now because Reply is dropped before the message that carries this text is built.
    const std::string name = Reply->ToText();
    TNetStream out;
    Reply->Serialize(out);
    // ExecuteQuery tells a missing answer by a null Reply, so this one must not stay for the next
    // query.
    Reply.reset();
    TNetTCPTransfer back;
    back.Connection = &connection;
    back.OnStart = started;
    back.OnProgress = progress;
    back.OnFinish = finished;
    back.Send(out);
    // Added before the message below, so that its total includes this reply.
    BytesSent += static_cast<int32_t>(out.DataSize());
    auto m = std::make_unique<TGridMsgSessionReply>();
    m->SessionId = Id;
    m->ReplyText = name;
    m->BytesSent = BytesSent;
    SendMessage(std::move(m));
}

// For remote sessions only, as it needs TCPOut. Apart from a failing poll, the loop ends by an
// exception from ReceiveAndAnswer.
void TGridNetSession::Execute()
{
    TNetTCPServerClient& c = *TCPOut;
    for (;;) {
        // A console may think for as long as it likes between queries; once
        // a query begins, each part of it has the message limit.
        pollfd p{c.Socket(), POLLIN, -1};
        if (::poll(&p, 1, -1) < 0 && errno != EINTR)
            return;
        ReceiveAndAnswer(c.Connection);
    }
}

// ---- the node ----

TGridNet::TGridNet(int32_t id) : Id(id)
{
    // The node holds one reference to each log and gives it back in the destructor.
    LogMain = new TThreadLog;
    LogMain->AddRef();
    LogNet = new TThreadLog;
    LogNet->AddRef();
}

// The order matters: closing a session writes to its user, adds to the log and sends messages, so
// users, logs and message sender must still be there while CloseAll runs.
TGridNet::~TGridNet()
{
    CloseAll();
    Users.clear();
    LogMain->Release();
    LogNet->Release();
    SetMsgSender(nullptr);
}

void TGridNet::CloseAll()
{
    if (ServiceRemote)
        ServiceRemoteStop();
    // CloseSession takes the lock itself and erases from Sessions, so it cannot run inside the
    // walk; the pointers are collected first. Stopping the service has already removed the remote
    // sessions.
    std::vector<TGridNetSession*> local;
    {
        std::lock_guard lock(Critical);
        for (auto& s : Sessions)
            local.push_back(s.get());
    }
    for (TGridNetSession* s : local)
        CloseSession(s);
}

// The remote service reads the address when it starts, so one that is running keeps the address it
// was bound to.
void TGridNet::SetBindAddress(int32_t ip)
{
    BindAddress = ip;
    if (MsgSender)
        MsgSender->BindAddress = ip;
}

void TGridNet::SetMsgSender(TGridNetMsgSender* sender)
{
    // The new reference is taken before the old one is given up, so setting the same sender again
    // cannot drop its last reference.
    if (sender)
        sender->AddRef();
    if (MsgSender)
        MsgSender->Release();
    MsgSender = sender;
}

// Without a message sender the message is simply destroyed, so callers need not test for one.
void TGridNet::SendMessage(std::unique_ptr<TGridMsg> msg)
{
    if (MsgSender)
        MsgSender->SendMessage(std::move(msg));
}

void TGridNet::LogMessage(const std::string& text) { LogMain->Add(text); }

TGridNetUser* TGridNet::NewUser(const std::string& name, const std::string& password, bool privileged)
{
    return AddUser(std::make_unique<TGridNetUser>(*this), name, password, privileged);
}

// Does not look for a user of the same name; GetUser finds the one added first. The returned
// pointer stays valid while the list grows, because the list owns the user through a pointer.
TGridNetUser* TGridNet::AddUser(std::unique_ptr<TGridNetUser> u, const std::string& name, const std::string& password,
                                bool privileged)
{
    u->Name = name;
    u->Password = password;
    u->Privileged = privileged;
    std::lock_guard lock(Critical);
    Users.push_back(std::move(u));
    return Users.back().get();
}

// Adds to the users already present. A bad line raises, and the users from the lines before it
// stay added.
void TGridNet::LoadUsers()
{
    const std::string path = SystemDir + "Users.txt";
    std::ifstream f(path, std::ios::binary);
    if (!f)
        throw EGridException("Cannot open file \"" + path + "\"");
    // One byte more than the limit is asked for: a file of exactly MaxUsersFile bytes passes, and
    // a larger one shows itself by filling the extra byte.
    std::string text(static_cast<size_t>(MaxUsersFile) + 1, '\0');
    f.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(f.gcount()));
    if (static_cast<int64_t>(text.size()) > MaxUsersFile)
        throw EGridException("The user list \"" + path + "\" is too large");
    std::istringstream lines(text);
    std::string line;
    int32_t number = 0;
    while (std::getline(lines, line)) {
        // Blank lines are counted too, so the number in the error message matches the line in the
        // file.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields = GridSplitUserLine(line);
        if (fields.empty() && line.find_first_not_of(" \t") == std::string::npos)
            continue;  // a blank line
        if (fields.size() < 3)
            throw EGridException(NetFormat("Line %d of the user list has fewer than three fields", number));
        if (fields[1].rfind("pbkdf2-sha256$", 0) != 0)
            LogMessage("User " + fields[0] + " has a password in the clear; store its hash instead");
        NewUser(fields[0], fields[1], fields[2] == "1");
    }
}

// Ignores the case of A to Z only, whatever the locale: "ANN" finds "ann", while other bytes must
// match exactly. Returns null when nobody has the name; the user stays owned by the node.
TGridNetUser* TGridNet::GetUser(const std::string& name)
{
    std::lock_guard lock(Critical);
    auto same = [&](const std::string& a) {
        return a.size() == name.size() &&
               std::equal(a.begin(), a.end(), name.begin(), [](char x, char y) {
                   auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
                   return up(x) == up(y);
               });
    };
    for (auto& u : Users)
        if (same(u->Name))
            return u.get();
    return nullptr;
}

// Appends borrowed pointers, valid as long as the node keeps its users.
void TGridNet::GetUsers(std::vector<TGridNetUser*>& out)
{
    std::lock_guard lock(Critical);
    for (auto& u : Users)
        out.push_back(u.get());
}

int32_t TGridNet::SessionCount()
{
    std::lock_guard lock(Critical);
    return static_cast<int32_t>(Sessions.size());
}

// Reads the signature and the version, then answers 0 and the node's name, or 1 for a version
// other than 1. A wrong signature gets no answer. False makes RemoteConnect reject the connection.
bool TGridNet::PerformHandshake(TNetTCPServerClient& c)
{
    const std::string address = NetAddressToStr(c.Peer);
    // Until the peer has shown the signature it may announce only a short string; the larger limit
    // for queries comes after both values are read.
    c.MaxStream = 4096;
    const std::string signature = c.Connection.ReceiveString();
    const int32_t version = c.Connection.ReceiveInteger();
    c.MaxStream = MaxQuery;
    if (signature != SessionSignature()) {
        LogMessage("Handshaking with " + address + " failed (signature not recognized)");
        return false;
    }
    if (version != 1) {
        LogMessage("Handshaking with " + address + " failed (version unsupported)");
        c.Connection.SendInteger(1);
        return false;
    }
    c.Connection.SendInteger(0);
    c.Connection.SendString(NodeName());
    return true;
}

// Takes ownership and lists the session before announcing it, so whoever reacts to the message can
// already find it. Remote sessions are also announced as clients of the service.
TGridNetSession* TGridNet::AddSession(std::unique_ptr<TGridNetSession> session)
{
    TGridNetSession* s = session.get();
    {
        std::lock_guard lock(Critical);
        Sessions.push_back(std::move(session));
    }
    auto m = std::make_unique<TGridMsgSession>();
    m->Action = TGridMsgSessionAction::saCreated;
    s->Describe(m->Session);
    SendMessage(std::move(m));
    if (s->Remote) {
        auto c = std::make_unique<TGridMsgServiceClient>();
        c->Action = TGridMsgServiceClientAction::scConnected;
        c->ServiceName = "remote";
        c->Connection.Bound = s->Bound;
        c->Connection.Peer = s->Peer;
        c->Connection.TimeEst = DateTimeNow();
        SendMessage(std::move(c));
    }
    return s;
}

// Gives the user back, announces the end, and removes the session last. The removal destroys it,
// so the caller must not use the pointer afterwards.
void TGridNet::CloseSession(TGridNetSession* session)
{
    session->Close();
    auto m = std::make_unique<TGridMsgSession>();
    m->Action = TGridMsgSessionAction::saTerminated;
    session->Describe(m->Session);
    SendMessage(std::move(m));
    if (session->Remote) {
        auto c = std::make_unique<TGridMsgServiceClient>();
        c->Action = TGridMsgServiceClientAction::scDisconnected;
        c->ServiceName = "remote";
        c->Connection.Bound = session->Bound;
        c->Connection.Peer = session->Peer;
        const TDateTime now = DateTimeNow();
        // Only the fraction of the current time is sent: 45000.75 gives 0.75.
        c->Connection.TimeEst = now - static_cast<int64_t>(now);
        SendMessage(std::move(c));
    }
    // The lock is taken only for the removal, after the messages. ServiceRemoteStop waits for this
    // removal to know that the session has ended.
    std::lock_guard lock(Critical);
    auto it = std::find_if(Sessions.begin(), Sessions.end(), [session](const auto& s) { return s.get() == session; });
    if (it != Sessions.end())
        Sessions.erase(it);
}

void TGridNet::RemoteConnect(TNetTCPBase* b)
{
    auto* c = static_cast<TNetTCPServerClient*>(b);
    if (!PerformHandshake(*c)) {
        // Data stays null here, so RemoteExecute and RemoteDisconnect find no session to work on.
        c->RejectConnection = true;
        return;
    }
    LogMessage("Connected to " + NetAddressToStr(c->Peer));
    // A borrowed pointer: the node's list owns the session, and RemoteDisconnect closes it.
    c->Data = NewSession(c);
}

void TGridNet::RemoteExecute(TNetTCPBase* b)
{
    if (auto* s = static_cast<TGridNetSession*>(b->Data))
        s->Execute();
}

void TGridNet::RemoteDisconnect(TNetTCPBase* b)
{
    LogMessage("Disconnected from " + NetAddressToStr(b->Peer));
    // Last: a stopping service waits for the sessions alone.
    if (auto* s = static_cast<TGridNetSession*>(b->Data)) {
        // Cleared first, so that a second call for the same connection cannot close the session
        // again.
        b->Data = nullptr;
        CloseSession(s);
    }
}

// Serves one socket that is already open with the same three handlers as an accepted connection.
// The listener is never started and serves only as the parent.
void TGridNet::ServeSessionConnection(int fd)
{
    TNetTCPServer listener;
    auto* c = new TNetTCPServerClient(&listener);
    if (c->Sock.Adopt(fd) < 0) {
        delete c;
        return;
    }
    c->MaxStream = MaxQuery;
    c->OnConnect = [this](TNetTCPBase* b) { RemoteConnect(b); };
    c->OnExecute = RemoteExecute;
    c->OnDisconnect = [this](TNetTCPBase* b) { RemoteDisconnect(b); };
    try {
        // The connection is deleted below, which relies on Start serving it to its end on this
        // thread; it must not be made threaded here.
        c->Start(nullptr);
    } catch (const std::exception& e) {
        LogMessage(std::string("Connection failed: ") + e.what());
    }
    // An exception can leave the connection open; it is ended before it is deleted.
    if (c->GetState() != TNetTCPBaseState::bsDisconnected)
        c->DoAbort();
    delete c;
}

void TGridNet::ServiceRemoteStart(uint16_t port)
{
    LogMessage("Starting remote service...");
    if (TCPServer)
        throw EGridException("Service already running");
    // The handlers are set in the callback given to the start, so they belong to the listener
    // before this call returns. If the start raises, TCPServer stays null and the service can be
    // started again.
    TCPServer = StartTCPServiceFrom(BindAddress, port, [this](TNetTCPServer& l) {
        l.MaxStream = MaxQuery;
        l.OnClientConnect = [this](TNetTCPBase* b) { RemoteConnect(b); };
        l.OnClientExecute = RemoteExecute;
        l.OnClientDisconnect = [this](TNetTCPBase* b) { RemoteDisconnect(b); };
    }, nullptr);
    // The port really bound, which can differ from the one asked for: with 0 the system chooses
    // one.
    FRemotePort = TCPServer->Bound.Port;
    SendMessage(std::make_unique<TGridMsgService>(TGridMsgServiceAction::vaStarted, "remote", FRemotePort));
    ServiceRemote = true;
}

// Returns only when no remote session is left, so a remote session must not call it on its own
// thread; StopNodeService refuses that case.
void TGridNet::ServiceRemoteStop()
{
    ServiceRemote = false;
    if (TCPServer) {
        // Accepting ends first, so that no new session appears while the present ones are being
        // ended.
        TCPServer->Stop();
        // Ends every remote session's connection; each closes its session.
        {
            // A session leaves the list before its connection goes.
            std::lock_guard lock(Critical);
            // Shutting the socket down wakes the poll in Execute. The connection's own thread then
            // passes through RemoteDisconnect, which closes the session.
            for (auto& s : Sessions)
                if (s->Remote)
                    ::shutdown(s->TCPOut->Socket(), SHUT_RDWR);
        }
        // The lock is released between two looks, because CloseSession needs it to remove its
        // session.
        for (;;) {
            {
                std::lock_guard lock(Critical);
                if (std::none_of(Sessions.begin(), Sessions.end(), [](const auto& s) { return s->Remote; }))
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Comes after the wait, since the sessions' connections still use the listener's handlers
        // while they end.
        TCPServer->Free();
        TCPServer = nullptr;
    }
    FRemotePort = 0;
    SendMessage(std::make_unique<TGridMsgService>(TGridMsgServiceAction::vaStopped, "remote", 0));
    LogMessage("Stopped remote service...");
}

}  // namespace vialtro
