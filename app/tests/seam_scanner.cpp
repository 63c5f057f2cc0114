/*
 * Finds, by text alone and without a compiler, the places in a C++ source tree where one part of
 * the program can plug a callable or an object pointer in for another to use. ProgramSources reads
 * the tree, and FindSeams takes the files through Strip, Statements and ParseDeclaration, so the
 * later steps meet neither comments nor literal text. FindSeams first learns which type names
 * stand for function types, as the reading of declarations depends on them. It then collects
 * candidates from all files and decides on many of them at the end, because a class and the
 * accessor that makes it program-wide may lie in different files.
 */
#include "app/tests/seam_scanner.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>

namespace vialtro::testing {

namespace {

// The cast matters: std::isalnum has no defined result for a negative char, which a byte of
// non-ASCII text can be.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether the text holds one of the words: the patterns below are searched
// only in texts that hold a word each of their matches must hold, as the
// library's regular expressions are slow and the texts are many.
bool HoldsAny(std::string_view Text, std::initializer_list<std::string_view> Words)
{
    // A word also counts inside a longer one, so a hit merely lets the exact pattern run, while a
    // miss rules the pattern out.
    return std::any_of(Words.begin(), Words.end(), [Text](std::string_view w) { return Text.find(w) != std::string_view::npos; });
}

bool EndsWithAny(std::string_view Text, std::initializer_list<std::string_view> Words)
{
    // The length is compared first because the subtraction would wrap for a text shorter than the
    // word, and substr would then throw.
    return std::any_of(Words.begin(), Words.end(), [Text](std::string_view w) {
        return Text.size() >= w.size() && Text.substr(Text.size() - w.size()) == w;
    });
}

// Comments, string and character literals and preprocessor lines become
// blanks; line breaks stay, so that offsets keep their lines.
std::string Strip(const std::string& in)
{
    // The result starts out as blanks of the same length, so whatever the loop steps over without
    // copying is blank already, and an offset in the result is the same offset in the input.
    std::string out(in.size(), ' ');
    size_t i = 0;
    const size_t n = in.size();
    bool lineStart = true;
    while (i < n) {
        const char c = in[i];
        if (c == '\n') {
            out[i++] = '\n';
            lineStart = true;
            continue;
        }
        // A directive starts with a '#' that is the first character on its line other than white
        // space; lineStart tracks this, so a '#' further along the line is copied as code.
        if (lineStart && c == '#') {
            // A directive, with its continued lines.
            while (i < n && in[i] != '\n') {
                if (in[i] == '\\' && i + 1 < n && in[i + 1] == '\n') {
                    out[i + 1] = '\n';
                    i += 2;
                    continue;
                }
                ++i;
            }
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c)))
            lineStart = false;
        if (c == '/' && i + 1 < n && in[i + 1] == '/') {
            while (i < n && in[i] != '\n')
                ++i;
            // The line break that ends the comment is left for the top of the loop, which copies
            // it and sets lineStart again.
            continue;
        }
        if (c == '/' && i + 1 < n && in[i + 1] == '*') {
            i += 2;
            while (i < n && !(in[i] == '*' && i + 1 < n && in[i + 1] == '/')) {
                if (in[i] == '\n')
                    out[i] = '\n';
                ++i;
            }
            i += 2;
            continue;
        }
        // An R that ends a longer identifier starts no raw string, but one after an encoding
        // prefix (u8R, uR, UR, LR) does. This has to come before the plain quote below, which
        // would end the literal at the first quote inside it.
        if (c == 'R' && i + 1 < n && in[i + 1] == '"' && (i == 0 || !IsWordChar(in[i - 1]) || in[i - 1] == '8' ||
                                                          in[i - 1] == 'u' || in[i - 1] == 'U' || in[i - 1] == 'L')) {
            // A raw string: R"delimiter( ... )delimiter".
            const size_t open = in.find('(', i + 2);
            if (open != std::string::npos) {
                // The closing mark is built from the delimiter: for R"x(a)b)x" it is )x", so the
                // parenthesis after the a does not end the string. A string that is never closed
                // runs to the end of the text.
                const std::string close = ")" + in.substr(i + 2, open - i - 2) + "\"";
                const size_t end = in.find(close, open);
                const size_t stop = end == std::string::npos ? n : end + close.size();
                out[i] = '"';
                for (size_t k = i + 1; k < stop; ++k)
                    if (in[k] == '\n')
                        out[k] = '\n';
                out[stop - 1] = '"';
                i = stop;
                continue;
            }
        }
        // A single quote after a hexadecimal digit is a digit separator, as in 1'000, and is
        // copied as code; read as an opening quote it would blank the rest of the line.
        if (c == '"' || (c == '\'' && !(i > 0 && IsWordChar(in[i - 1]) && std::isxdigit(static_cast<unsigned char>(in[i - 1]))))) {
            const char quote = c;
            out[i++] = quote;
            // The line's end stops the scan too, so a lone quote costs one line at most and not
            // the rest of the file. A backslash takes the next character with it, which keeps \"
            // from closing the literal.
            while (i < n && in[i] != quote && in[i] != '\n') {
                if (in[i] == '\\')
                    ++i;
                ++i;
            }
            if (i < n && in[i] == quote)
                out[i++] = quote;
            continue;
        }
        out[i] = c;
        ++i;
    }
    return out;
}

// Runs of white space become one blank, and blanks at either end go: "  int \n x " gives "int x".
// A blank is written just before the next visible character, so none can trail. ParseDeclaration
// relies on this, as it skips ' ' alone and compares prefixes at position 0.
std::string Squeeze(std::string_view s)
{
    std::string out;
    bool space = false;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

enum class TScope { Namespace, Class, Function, Block, Enum };

// One open brace. Name is set for a named class and for a function; namespaces stay nameless, so a
// class is known by its bare name, and classes of the same name in two namespaces count as one.
struct TFrame {
    TScope Kind;
    std::string Name;
    bool Derived = false;  // a class with a base class
};

// Text up to a semicolon, squeezed and without the semicolon. Stack is a copy of the scopes open
// at that point, the outermost first, and Line counts from 1.
struct TStatement {
    std::vector<TFrame> Stack;
    std::string Text;
    int Line = 0;
};

// The name of a function from its head: the identifier before its
// parameter list (the last parenthesised group of the head).
std::string FunctionName(const std::string& head)
{
    const size_t close = head.rfind(')');
    if (close == std::string::npos)
        return {};
    // Walking back with a depth count finds the parenthesis that opens the whole list: in "void
    // TFoo::Bar(int (*f)(int))" the inner groups open and close on the way, and the name read is
    // "Bar", without its class.
    int depth = 0;
    size_t open = close + 1;
    while (open > 0) {
        --open;
        if (head[open] == ')')
            ++depth;
        else if (head[open] == '(' && --depth == 0)
            break;
    }
    size_t end = open;
    while (end > 0 && head[end - 1] == ' ')
        --end;
    size_t start = end;
    while (start > 0 && IsWordChar(head[start - 1]))
        --start;
    return head.substr(start, end - start);
}

// An equals sign inside parentheses or brackets does not count, so "void F(int a = 1)" has no
// assignment while "auto f = [](int a)" has one.
bool HasAssignment(const std::string& head)
{
    int depth = 0;
    for (size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '(' || c == '[')
            ++depth;
        else if (c == ')' || c == ']')
            --depth;
        else if (c == '=' && depth == 0) {
            const char before = i > 0 ? head[i - 1] : ' ';
            const char after = i + 1 < head.size() ? head[i + 1] : ' ';
            if (after == '=' || before == '=' || before == '!' || before == '<' || before == '>')
                continue;
            // The sign may be part of an operator's name, as in "operator=", so a head that holds
            // the word is taken to assign nothing.
            if (head.compare(0, i, "operator") == 0 || head.find("operator") != std::string::npos)
                continue;
            return true;
        }
    }
    return false;
}

// A function's head: its parameter list followed only by qualifiers, a
// trailing return type or a constructor's initialiser list.
bool IsFunctionHead(const std::string& head)
{
    // Compiled once, on the first call, since this runs for a great many braces.
    static const std::regex qualifiers(
        R"(^(\s*(const|override|final|noexcept(\([^)]*\))?|mutable|volatile|&&|&|->\s*[\w:<>,\s\*&]+))*\s*$)");
    static const std::regex initialisers(R"(\)\s*(noexcept\s*)?:\s*[\w:]+\s*[({])");
    const size_t close = head.rfind(')');
    if (close == std::string::npos)
        return false;
    // A colon after the first closing parenthesis is needed for an initialiser list; looking for
    // it first spares most heads the slow search.
    if (head.find(':', head.find(')')) != std::string::npos && std::regex_search(head, initialisers))
        return true;
    // What follows the last parenthesis decides: nothing in "void F()", qualifiers in "int G()
    // const". The plain test for blanks settles the common case without the pattern.
    const std::string tail = head.substr(close + 1);
    if (std::all_of(tail.begin(), tail.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
        return true;
    return std::regex_match(tail, qualifiers);
}

// Splits a stripped file into statements at brace depth, each with the
// scopes it lies in.
std::vector<TStatement> Statements(const std::string& t)
{
    static const std::regex classHead(
        R"((?:^|[\s>])(class|struct|union)\s+(?:alignas\([^)]*\)\s*)?(?:\[\[[^\]]*\]\]\s*)?(\w+)(?:\s+final)?\s*(?::[^{;]*)?$)");
    static const std::regex anonymousClass(R"((?:^|[\s>])(class|struct|union)\s*$)");
    static const std::regex blockKeyword(R"((^|\s)(else|do|try)$)");
    static const std::regex namespaceHead(R"((^|\s)namespace(\s|$))");
    static const std::regex enumHead(R"((^|\s)enum(\s|$))");
    std::vector<TStatement> out;
    std::vector<TFrame> stack;
    size_t start = 0;
    // Braces and semicolons inside parentheses do not split: "for (;;)" stays in one piece, and so
    // does a call with a lambda among its arguments.
    int paren = 0;
    std::vector<size_t> lineStarts{0};
    for (size_t k = 0; k < t.size(); ++k)
        if (t[k] == '\n')
            lineStarts.push_back(k + 1);
    const auto lineOf = [&lineStarts](size_t at) {
        return static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), at) - lineStarts.begin());
    };
    // Gives the offset of the matching closing brace, or the text's size if there is none, which
    // ends the main loop.
    const auto skipBlock = [&t](size_t open) {
        int depth = 0;
        for (size_t k = open; k < t.size(); ++k) {
            if (t[k] == '{')
                ++depth;
            else if (t[k] == '}' && --depth == 0)
                return k;
        }
        return t.size();
    };
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '(') {
            ++paren;
        } else if (c == ')') {
            // Held at zero, as a negative count after a stray parenthesis would keep later braces
            // and semicolons from being seen at depth 0.
            paren = std::max(0, paren - 1);
        } else if (c == '{' && paren == 0) {
            const std::string head = Squeeze(std::string_view(t).substr(start, i - start));
            std::smatch m;
            const bool inFunction = std::any_of(stack.begin(), stack.end(),
                                                [](const TFrame& f) { return f.Kind == TScope::Function; });
            const bool classWord = HoldsAny(head, {"class", "struct", "union"});
            if ((HoldsAny(head, {"namespace"}) && std::regex_search(head, namespaceHead)) ||
                head.rfind("extern \"\"", 0) == 0) {
                stack.push_back({TScope::Namespace, {}});
                start = i + 1;
            } else if (HoldsAny(head, {"enum"}) && std::regex_search(head, enumHead)) {
                // Tested before the class patterns, since "enum class E" would match them too. The
                // body stays in the statement's text, which then starts with "enum " in the usual
                // case and is turned down by ParseDeclaration.
                i = skipBlock(i);
            } else if (classWord && !HasAssignment(head) && head.find('(') == std::string::npos &&
                       std::regex_search(head, m, classHead)) {
                // A base class shows as a colon that is not the start of "::". In "class A :
                // public ns::B" the first colon stands alone, so the class counts as derived.
                const std::string bases = m[0].str();
                stack.push_back({TScope::Class, m[2].str(), bases.find(':') != std::string::npos &&
                                                                bases.find("::") != bases.find(':')});
                start = i + 1;
            } else if (classWord && !HasAssignment(head) && std::regex_search(head, anonymousClass)) {
                stack.push_back({TScope::Class, {}});
                start = i + 1;
            } else if ((EndsWithAny(head, {"else", "do", "try"}) && std::regex_search(head, blockKeyword)) || head.empty()) {
                stack.push_back({TScope::Block, {}});
                start = i + 1;
            } else if (!IsFunctionHead(head) && (HasAssignment(head) || IsWordChar(head.back()) ||
                                                 head.back() == '>' || head.back() == ']' || head.back() == ',')) {
                // An initialiser (or a lambda in one): part of the statement.
                i = skipBlock(i);
            } else if (inFunction) {
                // "if (x)" and "for (...)" look like function heads, so inside a function such a
                // brace opens a plain block. A stack thus holds one Function frame at most, and
                // that frame has the name of the enclosing function.
                stack.push_back({TScope::Block, {}});
                start = i + 1;
            } else {
                stack.push_back({TScope::Function, FunctionName(head)});
                start = i + 1;
            }
        } else if (c == '}' && paren == 0) {
            // Text before a closing brace that no semicolon ended is dropped, and a brace too many
            // leaves the stack empty.
            if (!stack.empty())
                stack.pop_back();
            start = i + 1;
        } else if (c == ';' && paren == 0) {
            // White space after the previous statement is passed over, so that the line reported
            // is the one where the declaration begins.
            size_t from = start;
            while (from < i && std::isspace(static_cast<unsigned char>(t[from])))
                ++from;
            out.push_back({stack, Squeeze(std::string_view(t).substr(start, i - start)), lineOf(from)});
            start = i + 1;
        }
    }
    return out;
}

// A declaration as far as the census needs it.
struct TDeclaration {
    // Const is about the variable and not about what it points to: "const T* p" leaves it false,
    // as p can be given another object, while "T* const p" and "const T x" set it.
    bool Static = false, Extern = false, Inline = false, Const = false;
    std::string Type;
    bool Pointer = false, Reference = false;
    std::string Name;
    std::vector<std::string> Others;  // the names of further declarators
    bool Function = false;    // a function declaration
    bool NoArguments = false;  // ... without parameters
};

// Expects the opening character at the offset and gives the offset just past its partner, or npos
// if it is never closed. Nested pairs are counted, so "<A<B>>" is passed as a whole.
size_t Balanced(const std::string& s, size_t at, char open, char close)
{
    int depth = 0;
    for (size_t k = at; k < s.size(); ++k) {
        if (s[k] == open)
            ++depth;
        else if (s[k] == close && --depth == 0)
            return k + 1;
    }
    return std::string::npos;
}

// False means that the text is no declaration the census can use; d may be partly filled by then,
// so the caller starts with a new one for each statement. An empty text, as the semicolon after a
// class body leaves, fails for want of a type.
bool ParseDeclaration(std::string s, TDeclaration& d)
{
    static const std::regex access(R"(^((public|private|protected)(\s+(slots|Q_SLOTS))?|signals|Q_SIGNALS)\s*:\s*)");
    // Access labels and these macros end in no semicolon and so stick to the next member.
    // "Q_OBJECT public: TFoo* Bar" loses the macro in the first round and the label in the second,
    // which is why the loop starts over after each removal.
    for (bool again = true; again;) {
        again = false;
        std::smatch m;
        // Nine characters are enough to hold the longest of these words, so a colon further on
        // does not set off the search.
        if (s.find(':') != std::string::npos && HoldsAny(s.substr(0, 9), {"public", "private", "protected", "signals", "Q_SIGNALS"}) &&
            std::regex_search(s, m, access)) {
            s = s.substr(m.length(0));
            again = true;
        }
        for (const char* macro : {"Q_OBJECT ", "Q_GADGET "})
            if (s.rfind(macro, 0) == 0) {
                s = s.substr(std::string(macro).size());
                again = true;
            }
        if (s.rfind("[[", 0) == 0) {
            const size_t end = s.find("]]");
            if (end == std::string::npos)
                return false;
            s = Squeeze(s.substr(end + 2));
            again = true;
        }
    }
    for (const char* skip : {"template", "using ", "typedef ", "friend ", "return", "static_assert", "namespace",
                             "enum ", "class ", "struct ", "union ", "operator", "goto ", "delete ", "throw "})
        if (s.rfind(skip, 0) == 0)
            return false;
    size_t p = 0;
    const auto word = [&s, &p]() {
        size_t e = p;
        while (e < s.size() && IsWordChar(s[e]))
            ++e;
        return s.substr(p, e - p);
    };
    const auto skipSpaces = [&s, &p] {
        while (p < s.size() && s[p] == ' ')
            ++p;
    };
    // Kept apart from d.Const, because what this const applies to is unknown until the stars after
    // the type have been read.
    bool leadingConst = false;
    for (;;) {
        const std::string w = word();
        if (w == "static")
            d.Static = true;
        else if (w == "extern")
            d.Extern = true;
        else if (w == "inline")
            d.Inline = true;
        else if (w == "const")
            leadingConst = true;
        else if (w == "constexpr" || w == "constinit")
            d.Const = true;
        else if (w == "thread_local" || w == "mutable" || w == "volatile" || w == "virtual" || w == "explicit" ||
                 w == "struct" || w == "class" || w == "union" || w == "enum" || w == "typename")
            ;
        else
            break;
        p += w.size();
        skipSpaces();
    }
    // The type: a qualified name with its template arguments.
    const size_t typeStart = p;
    // Each round takes one name with its template arguments and goes on after "::", so
    // "std::map<int, T>::iterator" is one type. Calls and assignments get through here as a type
    // and fail below, where no name follows.
    for (;;) {
        const std::string w = word();
        if (w.empty())
            return false;
        p += w.size();
        if (p < s.size() && s[p] == '<') {
            const size_t e = Balanced(s, p, '<', '>');
            if (e == std::string::npos)
                return false;
            p = e;
        }
        if (s.compare(p, 2, "::") == 0) {
            p += 2;
            continue;
        }
        break;
    }
    d.Type = s.substr(typeStart, p - typeStart);
    // Owning pointers hold providers as raw pointers do.
    if (d.Type.rfind("std::unique_ptr<", 0) == 0 || d.Type.rfind("std::shared_ptr<", 0) == 0)
        d.Pointer = true;
    for (;;) {
        skipSpaces();
        if (p < s.size() && s[p] == '*') {
            d.Pointer = true;
            ++p;
        } else if (p < s.size() && s[p] == '&') {
            d.Reference = true;
            ++p;
        } else if (s.compare(p, 5, "const") == 0 && (p + 5 == s.size() || !IsWordChar(s[p + 5]))) {
            if (d.Pointer)
                d.Const = true;  // a constant pointer
            else
                leadingConst = true;
            p += 5;
        } else {
            break;
        }
    }
    // A constant object; a pointer to constant objects can still change.
    if (leadingConst && !d.Pointer)
        d.Const = true;
    const std::string name = word();
    if (name.empty())
        return false;
    p += name.size();
    if (s.compare(p, 2, "::") == 0)
        return false;  // a definition of a member declared in its class
    d.Name = name;
    skipSpaces();
    if (p < s.size() && s[p] == '(') {
        d.Function = true;
        const size_t e = Balanced(s, p, '(', ')');
        // Balanced gives the offset past the closing parenthesis, so two characters come off the
        // length: in "F()" p is 1 and e is 3, which leaves an empty list.
        const std::string params = e == std::string::npos ? std::string() : Squeeze(s.substr(p + 1, e - p - 2));
        d.NoArguments = params.empty() || params == "void";
        return true;
    }
    // After the name must come the end, an initialiser, an array bound or a further declarator;
    // other text means this was no variable declaration.
    if (!(p == s.size() || s[p] == '=' || s[p] == '{' || s[p] == '[' || s[p] == ','))
        return false;
    // Further declarators of the same type ("TPass A, B, C"), each past the
    // initialiser of the one before.
    int depth = 0;
    // The depth keeps commas inside initialisers and template arguments from counting: "A{1, 2},
    // B" yields B alone.
    for (; p < s.size(); ++p) {
        const char c = s[p];
        if (c == '(' || c == '{' || c == '[' || c == '<')
            ++depth;
        else if (c == ')' || c == '}' || c == ']' || c == '>')
            --depth;
        else if (c == ',' && depth == 0) {
            ++p;
            skipSpaces();
            // The stars and ampersands of a further declarator are passed over; the flags read for
            // the first one stand for them all.
            while (p < s.size() && (s[p] == '*' || s[p] == '&' || s[p] == ' '))
                ++p;
            const std::string more = word();
            if (!more.empty())
                d.Others.push_back(more);
            p += more.size();
            // The loop's own step would otherwise skip the character after the name, which in "A,
            // B, C" is the comma that introduces C.
            --p;
        }
    }
    return true;
}

// Aliases are compared as whole words anywhere in the type, template arguments included:
// "std::vector<TCall>" mentions TCall, but "TCallList" does not.
bool Mentions(const std::string& type, const std::set<std::string>& aliases)
{
    if (type.find("function<") != std::string::npos)
        return true;
    size_t p = 0;
    while (p < type.size()) {
        if (!IsWordChar(type[p])) {
            ++p;
            continue;
        }
        size_t e = p;
        while (e < type.size() && IsWordChar(type[e]))
            ++e;
        if (aliases.count(type.substr(p, e - p)))
            return true;
        p = e;
    }
    return false;
}

// The template arguments are cut off first, as a "::" inside them would otherwise be taken for the
// last one: "ns::TBox<std::string>" gives "TBox".
std::string LastName(const std::string& type)
{
    std::string t = type;
    if (const size_t angle = t.find('<'); angle != std::string::npos)
        t = t.substr(0, angle);
    if (const size_t colons = t.rfind("::"); colons != std::string::npos)
        t = t.substr(colons + 2);
    return t;
}

// Each match of Pattern in the text, in the order and with the groups that
// std::sregex_iterator gives, for a pattern whose every match begins with
// one of the words Starts and holds no ';', '{' or '}' but as its last
// character: the pattern is tried only where such a word stands, on the
// text up to the next of those characters. A search of the whole text tries
// it at every character, which over all the sources takes a minute.
void EachMatch(const std::string& Text, const std::regex& Pattern, std::initializer_list<std::string_view> Starts,
               const std::function<void(const std::smatch&)>& Each)
{
    std::vector<size_t> at;
    for (std::string_view start : Starts)
        for (size_t p = Text.find(start); p != std::string::npos; p = Text.find(start, p + 1))
            at.push_back(p);
    // Starts of different words are found in separate passes and must be put in text order, or the
    // test against end would drop matches that come later in the list but earlier in the text.
    std::sort(at.begin(), at.end());
    size_t end = 0;
    std::smatch m;
    for (const size_t p : at) {
        // A start inside the last match is passed over, since matches may not overlap.
        if (p < end)
            continue;
        const size_t stop = Text.find_first_of(";{}", p);
        const auto last = stop == std::string::npos ? Text.end() : Text.begin() + static_cast<std::ptrdiff_t>(stop + 1);
        // The match must begin exactly at the start word; without this flag the search would move
        // on through the text.
        if (std::regex_search(Text.begin() + static_cast<std::ptrdiff_t>(p), last, m, Pattern,
                              std::regex_constants::match_continuous)) {
            Each(m);
            end = p + static_cast<size_t>(m.length(0));
        }
    }
}

}  // namespace

// The result is sorted by name and holds each name once.
std::vector<TSeamDeclaration> FindSeams(const std::vector<TSourceFile>& Files)
{
    std::vector<std::string> stripped;
    // Runs parallel to Files: the same index gives a file's path and its stripped text.
    stripped.reserve(Files.size());
    for (const TSourceFile& f : Files)
        stripped.push_back(Strip(f.Text));

    // The names that stand for a function type or for a container of them.
    std::set<std::string> aliases;
    // One group per spelling: "using F = std::function<", "using F = void (*)(" and "typedef void
    // (*F)(". The loop below takes whichever group matched.
    static const std::regex functionAlias(
        R"((?:using\s+(\w+)\s*=\s*(?:std::)?function\s*<)|(?:using\s+(\w+)\s*=\s*[\w:<>,\s\*&]+\(\s*\*\s*\)\s*\()|(?:typedef\s[^;{}]*\(\s*\*\s*(\w+)\s*\)\s*\())");
    for (const std::string& t : stripped)
        EachMatch(t, functionAlias, {"using", "typedef"}, [&aliases](const std::smatch& m) {
            for (int g = 1; g <= 3; ++g)
                if (m[g].matched)
                    aliases.insert(m[g].str());
        });
    // Aliases of aliases (a map of commands, a factory template).
    static const std::regex anyAlias(R"(using\s+(\w+)\s*=\s*([^;{}]+);)");
    std::vector<std::pair<std::string, std::string>> others;
    for (const std::string& t : stripped)
        EachMatch(t, anyAlias, {"using"}, [&others](const std::smatch& m) { others.emplace_back(m[1].str(), m[2].str()); });
    // Repeated until a round adds nothing, so the order of the aliases does not matter: with TCall
    // known, a TList made of TMap listed before a TMap made of TCall gains TMap in the first round
    // and TList in the second. Every further round needs a new name, so it ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, type] : others)
            if (!aliases.count(name) && Mentions(type, aliases)) {
                aliases.insert(name);
                grew = true;
            }
    }

    std::map<std::string, TSeamDeclaration> seams;
    // Classes with an object that is reachable program-wide, through a static member or through an
    // accessor that returns a reference and takes no arguments.
    std::set<std::string> records;
    // Classes with a base: objects of a hierarchy (windows, models), not
    // records of services, whatever hands them out.
    std::set<std::string> derived;
    std::set<std::string> accessors;
    struct TMember {
        std::string Class, Name, File;
        int Line;
        bool Function = false;  // of a function type (not a pointer)
    };
    std::vector<TMember> members;
    // Classes with a member function, and the types that classes hold by
    // value: a class of data only, held inside another object, is a record
    // of that object's services.
    std::set<std::string> behaving;
    std::set<std::string> held;
    std::vector<TMember> locals;  // function-local statics: function, name
    // Variables of source files; those a header declares extern are named
    // by the header.
    std::vector<TMember> definitions;
    std::set<std::string> globals;
    const auto add = [&seams](const std::string& name, const std::string& file, int line) {
        // A name already present keeps its first place, so the order of Files decides which place
        // is reported.
        seams.emplace(name, TSeamDeclaration{name, file, line});
    };

    for (size_t f = 0; f < Files.size(); ++f) {
        const std::string& path = Files[f].Path;
        const bool header = path.size() > 2 && path.compare(path.size() - 2, 2, ".h") == 0;
        for (const TStatement& st : Statements(stripped[f])) {
            TDeclaration d;
            if (!ParseDeclaration(st.Text, d))
                continue;
            const auto function = std::find_if(st.Stack.begin(), st.Stack.end(),
                                               [](const TFrame& fr) { return fr.Kind == TScope::Function; });
            const bool inFunction = function != st.Stack.end();
            const bool inClass = !st.Stack.empty() && st.Stack.back().Kind == TScope::Class && !inFunction;
            // This holds for an empty stack as well, which is the global scope.
            const bool atNamespace = std::all_of(st.Stack.begin(), st.Stack.end(),
                                                 [](const TFrame& fr) { return fr.Kind == TScope::Namespace; });
            const bool functionish = Mentions(d.Type, aliases);
            // A member function defined in its class leaves a statement of
            // its body under the class.
            for (size_t k = 1; k < st.Stack.size(); ++k)
                if (st.Stack[k].Kind == TScope::Function && st.Stack[k - 1].Kind == TScope::Class)
                    behaving.insert(st.Stack[k - 1].Name);
            std::vector<std::string> names{d.Name};
            names.insert(names.end(), d.Others.begin(), d.Others.end());
            if (inClass) {
                const std::string& cls = st.Stack.back().Name;
                // Members of an unnamed class have no class name to be reported under.
                if (cls.empty())
                    continue;
                if (st.Stack.back().Derived)
                    derived.insert(cls);
                if (d.Function)
                    behaving.insert(cls);
                else if (!d.Static && !d.Pointer && !d.Reference && !functionish)
                    held.insert(LastName(d.Type));
                if (d.Function) {
                    if (d.Static && d.Reference && d.NoArguments && !d.Const) {
                        if (functionish || d.Pointer) {
                            add(cls + "::" + d.Name + "()", path, st.Line);
                            // Remembered so that the static variable inside the accessor's
                            // definition is not reported a second time.
                            accessors.insert(d.Name);
                        } else
                            records.insert(LastName(d.Type));
                    }
                } else if (d.Static && !d.Const && !d.Reference && (functionish || d.Pointer)) {
                    // A pointer to characters is taken as text and not as something to plug in.
                    if (!(d.Pointer && (d.Type == "char" || d.Type == "wchar_t")))
                        for (const std::string& n : names)
                            add(cls + "::" + n, path, st.Line);
                } else if (d.Static && !d.Const && !d.Pointer && !d.Reference && !functionish) {
                    // A program-wide record kept in a class.
                    records.insert(LastName(d.Type));
                } else if (!d.Static && !d.Const && !d.Reference && (functionish || d.Pointer)) {
                    // Whether the class is a record may be known only after a later file, so the
                    // members wait until the files are done.
                    for (const std::string& n : names)
                        members.push_back({cls, n, path, st.Line, functionish && !d.Pointer});
                }
            } else if (inFunction) {
                if (!d.Function && d.Static && !d.Const && !d.Reference && (functionish || d.Pointer))
                    for (const std::string& n : names)
                        locals.push_back({function->Name, n, path, st.Line});
            } else if (atNamespace) {
                if (d.Function) {
                    // Just the functions declared in headers count here; one in a source file is
                    // not taken as an accessor for the rest of the program.
                    if (header && d.Reference && d.NoArguments && !d.Const) {
                        if (functionish || d.Pointer) {
                            add(d.Name + "()", path, st.Line);
                            accessors.insert(d.Name);
                        } else {
                            records.insert(LastName(d.Type));
                        }
                    }
                } else if (!d.Const && !d.Reference && functionish) {
                    for (const std::string& n : names) {
                        if (!header) {
                            // Held back because the header that declares it extern may come later
                            // in the list.
                            definitions.push_back({{}, n, path, st.Line});
                        } else if (d.Extern || d.Inline) {
                            add(n, path, st.Line);
                            globals.insert(n);
                        }
                    }
                }
            }
        }
    }
    // In a program-wide record both pointers and function members count: with "static TServices&
    // Get();" in some class, an "OnSave" of a function type in TServices becomes
    // "TServices::OnSave".
    for (const TMember& m : members)
        if (records.count(m.Class) && !derived.count(m.Class))
            add(m.Class + "::" + m.Name, m.File, m.Line);
    // The function members of an object's record of services: the object
    // reads them, and whoever makes the object fills them.
    for (const TMember& m : members)
        if (m.Function && !records.count(m.Class) && !derived.count(m.Class) && !behaving.count(m.Class) &&
            held.count(m.Class))
            add(m.Class + "::" + m.Name, m.File, m.Line);
    // Class holds the function's name here. An accessor written with its body leaves no
    // declaration of its own, so its static variable is what gets it reported; one declared apart
    // from its body is in accessors and is passed over.
    for (const TMember& l : locals)
        if (!accessors.count(l.Class))
            add(l.File + ": " + l.Class + "()", l.File, l.Line);
    // The path is part of the name, so variables of the same name in two source files stay two
    // entries.
    for (const TMember& v : definitions)
        if (!globals.count(v.Name))
            add(v.File + ": " + v.Name, v.File, v.Line);

    std::vector<TSeamDeclaration> out;
    out.reserve(seams.size());
    for (auto& [name, seam] : seams)
        out.push_back(seam);
    return out;
}

// Paths come out relative to Root and with forward slashes on every platform. A Root that cannot
// be opened throws; a file that cannot be opened is listed with an empty text.
std::vector<TSourceFile> ProgramSources(const std::string& Root)
{
    namespace fs = std::filesystem;
    std::vector<TSourceFile> files;
    const fs::path root(Root);
    static const std::set<std::string> skipped = {"tests", "fuzz", "bench", "build", "thumbnail", ".git", ".ci"};
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        if (it->is_directory()) {
            const std::string name = p.filename().string();
            // Keeps the iterator out of this directory, at whatever depth it lies; names such as
            // "build-debug" are covered by the prefix.
            if (skipped.count(name) || name.rfind("build", 0) == 0)
                it.disable_recursion_pending();
            continue;
        }
        const std::string ext = p.extension().string();
        if (ext != ".h" && ext != ".cpp")
            continue;
        std::ifstream in(p, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files.push_back({fs::relative(p, root).generic_string(), text.str()});
    }
    // Directory order is unspecified, and FindSeams keeps the first place it meets for a name, so
    // sorting makes its result the same from run to run.
    std::sort(files.begin(), files.end(), [](const TSourceFile& a, const TSourceFile& b) { return a.Path < b.Path; });
    return files;
}

}  // namespace vialtro::testing
