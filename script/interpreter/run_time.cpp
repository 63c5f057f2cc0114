/*
 * Loads script text into modules, executes their statements and stops between them for breakpoints
 * and stepping. A run goes from Start through Initialize, which sets up the System module, to
 * CreateModule and RunModule, which scan, parse and execute. BeforeStatement is where a run is
 * counted, suspended or ended, guided by Command, Level and StepOverStack. The console and type
 * inference use the same modules, scopes and heap, and a monitor run time borrows them through
 * CopyFrom to evaluate on the state of another run. Break, continue and return travel either as
 * the Unwind flag or as exceptions, and RaiseUnwind turns the first into the second.
 */
#include "script/interpreter/run_time.h"

#include "core/case_fold.h"
#include "core/codepage.h"
#include "core/translate.h"
#include "script/interpreter/breakpoint.h"
#include "script/interpreter/compound_values.h"
#include "script/interpreter/execute.h"
#include "script/interpreter/module_system.h"
#include "script/interpreter/modules.h"
#include "script/interpreter/parser.h"
#include "script/interpreter/scanner.h"
#include "platform/stack_room.h"
#include "script/interpreter/value.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace vialtro {

// The line of -1 matches no statement, because BeforeStatement compares it with lines counted from
// 0.
TParserCommand NewParserCommand(TParserCommandId id)
{
    TParserCommand command;
    command.Id = id;
    command.FileName.clear();
    command.LineIndex = -1;
    return command;
}

TParserCommand NewRunToLineCommand(const std::string& fileName, int32_t lineIndex)
{
    TParserCommand command;
    command.Id = pcRunToLine;
    command.FileName = fileName;
    command.LineIndex = lineIndex;
    return command;
}

// BeforeStatement stops at the next statement whose Level equals this one. RunModule and
// ExecuteFunctionBody raise Level by one, so from a body at level 3 the value 2 runs on to the
// caller's next statement.
TParserCommand NewRunToEndCommand(int32_t level)
{
    TParserCommand command;
    command.Id = pcRunToEnd;
    command.Level = level;
    return command;
}

namespace {

// Only the last extension goes: "lib/Tools.v2.txt" gives "Tools.v2". CreateModule uses the result
// to look up a binding, so it must match the binding's module name exactly, case included.
std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// The overload with an error code makes an unreadable or malformed path count as absent instead of
// throwing. A directory does not count as a file.
bool FileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

// Atomic because threaded runs change it from their own threads.
std::atomic<int32_t> RunningScriptCount{0};

// Replaces the OnRun and OnTerminate handlers set before. An owner that needs its own as well has
// to call them from one combined handler.
void CountRunningScripts(TRunTime& runTime)
{
    runTime.OnRun = [](TRunTime&) { ++RunningScriptCount; };
    runTime.OnTerminate = [](TRunTime&) { --RunningScriptCount; };
}

// A monitor gets no heap of its own; it works on the one CopyFrom lends it.
TRunTime::TRunTime(bool monitor) : Monitor(monitor)
{
    if (!monitor) {
        FOwnHeap = std::make_unique<THeap>(this);
        Heap = FOwnHeap.get();
    }
}

TRunTime::~TRunTime()
{
    // Values point at the types of the modules; scopes left open by a run
    // that ended with an error hold counted values.
    while (!FWithScopes.empty()) {
        // Innermost first, because an inner table's Parent points to the outer one.
        FWithScopes.back()->DecVariableRefCounts();
        FWithScopes.pop_back();
    }
    // The monitor goes ahead of the heap and the modules, since it borrows both from this run
    // time.
    FBreakpointRunTime.reset();
    FOwnHeap.reset();
    // Last to first, so that a module goes before those loaded ahead of it, whose types it may
    // still point to.
    while (!FOwnModules.empty())
        FOwnModules.pop_back();
}

std::unique_ptr<TRunTime> TRunTime::NewMonitor() const { return std::make_unique<TRunTime>(true); }

// Made at the first breakpoint test and kept for later ones. Its state is stale between tests, so
// CopyFrom must come before each use.
TRunTime& TRunTime::BreakpointRunTime()
{
    if (!FBreakpointRunTime)
        FBreakpointRunTime = NewMonitor();
    return *FBreakpointRunTime;
}

// Heap, Scope and ModuleSystem become pointers into the other run time, which has to outlive the
// evaluation. The old scopes are left first, because LeaveWith moves Scope to a parent and would
// overwrite the scope taken over here.
void TRunTime::CopyFrom(TRunTime& runTime)
{
    // Scopes of an earlier evaluation belong to the state it worked on.
    while (!FWithScopes.empty())
        LeaveWith();
    FModules = runTime.FModules;
    FBindings = runTime.FBindings;
    ModuleSystem = runTime.ModuleSystem;
    Heap = runTime.Heap;
    Scope = runTime.Scope;
    StepOverStack = runTime.StepOverStack;
    Level = runTime.Level;
}

// Notes how deep the scopes and the step-over flags are, so the destructor can cut back whatever
// an evaluation adds on top. Entries that were there before stay untouched.
TRunTime::TMonitorInput::TMonitorInput(TRunTime& runTime)
    : RunTime(runTime), WithScopes(runTime.FWithScopes.size()), StepOvers(runTime.StepOverStack.size()),
      Level(runTime.Level), Scope(runTime.Scope)
{
}

TRunTime::TMonitorInput::~TMonitorInput()
{
    // On an ordinary run time the guard does nothing: what the console input changes there is
    // meant to stay.
    if (!RunTime.Monitor)
        return;
    // With 2 scopes noted and an evaluation that failed with 4 open, the last 2 are left and their
    // counted values released.
    while (RunTime.FWithScopes.size() > WithScopes)
        RunTime.LeaveWith();
    // An exception out of ExecuteFunctionBody skips its PopStepOver and its --Level, so both are
    // put back from the noted values.
    RunTime.StepOverStack.resize(StepOvers);
    RunTime.Level = Level;
    // Comes after the LeaveWith loop, which changes Scope itself.
    RunTime.Scope = Scope;
    RunTime.Unwind = uwNone;
    RunTime.ReturnValue = nullptr;
}

void TRunTime::Initialize()
{
    RunResults.Clear();
    StatementCount = 0;
    // System is built directly and not through NewModule, which imports ModuleSystem and copies
    // its types: here that module is only coming into being.
    auto system = std::make_unique<TModuleSystem>("System", nullptr);
    TModuleSystem* module = system.get();
    module->Initialize(*this);
    Modules().push_back(std::move(system));
    ModuleSystem = module;
    // The heap learns the built-in types before System.txt is run below, since its statements may
    // already create values. The types are read after module->Initialize.
    Heap->CVariant = module->CVariant;
    Heap->CBoolean = module->CBoolean;
    Heap->CInteger = module->CInteger;
    Heap->CReal = module->CReal;
    Heap->CString = module->CString;
    Heap->CType = module->CType;
    Heap->CListOfVariant = module->CListOfVariant;
    // FindSourceFile replaces the bare name with the path it found, so LoadModule below gets a
    // path it can open.
    std::string fileName = "System.txt";
    if (!FindSourceFile(fileName))
        RaiseLangRuntimeErrorFmt(30, {std::string("System.txt")});
    // The true marks the module as stepped over, so a step command does not stop among the
    // statements of System.txt.
    LoadModule(fileName, module, ModuleClassOf<TModuleSystem>(), true, false);
    RegisterBuiltInModules(*this);
}

// ---- services of the value layer ----

void TRunTime::StdOut(const std::string& text)
{
    if (OnStdOut)
        OnStdOut(*this, text);
}

// Before the first statement there is no position, and an empty location stands in for it.
TTokenLocation TRunTime::CurrentLocation() { return Location != nullptr ? *Location : TTokenLocation{}; }

TValue* TRunTime::Evaluate(const TParserExpression& expression) { return EvaluateExpression(*this, expression); }

void TRunTime::EnterWith(TValue* value) { EnterWith(value, {}, {}); }

void TRunTime::EnterWith(TValue* value, const std::string& alias, const TTokenLocation& aliasLocation)
{
    // Only structures have fields to bring into scope; a value without a type is refused with the
    // same error.
    if (value->Form == nullptr || value->Form->Tag != tgStructure)
        RaiseLangRuntimeError(17);
    // The scope is filled before it becomes current: a field that cannot be
    // declared leaves the scopes as they were.
    auto scope = std::make_unique<TSymbolTable>("<with " + Scope->GetUniqueName("") + ">", Scope);
    // With an alias the scope holds one variable bound to the value itself. Without one it holds a
    // variable per field, so "x" inside the block finds the field x.
    if (!alias.empty()) {
        scope->CreateVariable(alias, value->Form, value->Imported, value)->Location = aliasLocation;
    } else {
        // The value's class may not change while the scope lives, but copy
        // the fields anyway: a member read may run native code.
        const std::vector<TField> fields = value->Form->Fields;
        try {
            for (const TField& field : fields) {
                TValue* member = value->EvaluateDot(field.Name);
                scope->CreateVariable(field.Name, field.Form, value->Imported, member)->Location = field.Location;
            }
        } catch (...) {
            // The fields declared before the failing one already count their values. If fields a
            // and b went in and c throws, a and b give their counts back here, before the table is
            // freed.
            scope->DecVariableRefCounts();
            throw;
        }
    }
    // The former scope stays reachable as the new table's Parent, which is how LeaveWith returns
    // to it.
    Scope = scope.get();
    FWithScopes.push_back(std::move(scope));
}

void TRunTime::EnterWithType(TType* form) { EnterWithType(form, {}, {}); }

// The type pass's counterpart of EnterWith: it declares the same names, but from types alone, with
// no values. Scope may be null here, hence the check when the name is built.
void TRunTime::EnterWithType(TType* form, const std::string& alias, const TTokenLocation& aliasLocation)
{
    if (form == nullptr || form->Tag != tgStructure)
        RaiseLangRuntimeError(17);
    auto scope =
        std::make_unique<TSymbolTable>("<with " + (Scope != nullptr ? Scope->GetUniqueName("") : "") + ">", Scope);
    if (!alias.empty()) {
        scope->CreateVariableStaticForm(alias, form, false, form)->Location = aliasLocation;
    } else {
        for (const TField& field : form->Fields)
            scope->CreateVariableStaticForm(field.Name, field.Form, false, field.Form)->Location = field.Location;
    }
    Scope = scope.get();
    FWithScopes.push_back(std::move(scope));
}

// The function's table goes on the same stack as the with scopes, so LeaveWith closes it too, and
// closings must come in the reverse order of openings.
void TRunTime::EnterFunctionScopeType(const std::string& name)
{
    FWithScopes.push_back(std::make_unique<TSymbolTable>(name, Scope));
    Scope = FWithScopes.back().get();
}

void TRunTime::LeaveWith()
{
    // With no scope open this does nothing, and Scope stays as it is.
    if (FWithScopes.empty())
        return;
    // Taken off the stack but held until the end of the method, so that Scope already points to
    // the parent when the counts go down and the table is freed.
    std::unique_ptr<TSymbolTable> scope = std::move(FWithScopes.back());
    FWithScopes.pop_back();
    Scope = scope->Parent;
    scope->DecVariableRefCounts();
}

// A return may reach this point as an ELangReturn or as the Unwind flag with ReturnValue, and both
// end in the same result. Falling off the end of the body leaves Returned as the result's default.
RFunctionBodyResult TRunTime::ExecuteFunctionBody(const TParserStatement& body)
{
    if (CallDepth >= MaxCallDepth)
        RaiseLangRuntimeErrorTextFmt("Calls nested too deep: more than %d levels", {MaxCallDepth});
    // A build or a thread whose stack holds fewer calls stops where it runs
    // low.
    if (platform::StackRunningLow())
        RaiseLangRuntimeErrorTextFmt("Calls nested too deep: the stack holds no more than %d levels", {CallDepth});
    // A guard, so that CallDepth comes down also when the body throws. Otherwise calls that failed
    // would use up the limit for later ones.
    struct TDepth {
        int32_t& Depth;
        explicit TDepth(int32_t& depth) : Depth(depth) { ++Depth; }
        ~TDepth() { --Depth; }
    } depth(CallDepth);
    // With pcStepOver the body runs under a set flag and its statements do not stop. Once
    // PopStepOver takes the flag off, the caller's next statement stops, since the command is
    // still pcStepOver.
    PushStepOver(Command.Id.load() == pcStepOver);
    ++Level;
    RFunctionBodyResult result;
    try {
        const_cast<TParserStatement&>(body).Execute(*this);
    } catch (const ELangReturn& r) {
        result.Returned = true;
        result.Value = r.Value;
    }
    // The flag is taken down here, at the call. Left standing, it would make the caller's own
    // statements unwind as well.
    if (Unwind == uwReturn) {
        result.Returned = true;
        result.Value = ReturnValue;
        Unwind = uwNone;
        ReturnValue = nullptr;
    } else if (Unwind != uwNone) {
        // A break or continue that no loop in the body took leaves the call as an exception.
        RaiseUnwind();
    }
    --Level;
    PopStepOver();
    return result;
}

void TRunTime::RaiseUnwind()
{
    // Both are copied and cleared before the throw, so whoever catches it finds no unwinding
    // pending. With uwNone the method simply returns.
    const TUnwind unwind = Unwind;
    TValue* value = ReturnValue;
    Unwind = uwNone;
    ReturnValue = nullptr;
    switch (unwind) {
    case uwBreak: throw ELangBreak();
    case uwContinue: throw ELangContinue();
    case uwReturn: throw ELangReturn(value);
    case uwNone: break;
    }
}

// ---- modules ----

void TRunTime::AddBinding(const std::string& moduleName, TModuleClass moduleClass, TModuleBindingSpecification spec,
                          TSymbolTable** variable)
{
    // If variable is not null, CreateModule writes the new module's pointer through it, so the
    // place it points to must live as long as the binding.
    Bindings().push_back({moduleName, std::move(moduleClass), spec, variable});
}

// The first binding of the name wins, and upper and lower case count as different.
const TModuleBinding* TRunTime::GetBinding(const std::string& moduleName) const
{
    for (const TModuleBinding& binding : Bindings())
        if (binding.ModuleName == moduleName)
            return &binding;
    return nullptr;
}

TSymbolTable* TRunTime::GetModule(const std::string& moduleName) const
{
    for (const auto& module : Modules())
        if (module->Name == moduleName)
            return module.get();
    return nullptr;
}

TSymbolTable* TRunTime::NewModule(const std::string& moduleName, const TModuleClass& moduleClass)
{
    // An empty moduleClass gives a plain symbol table.
    std::unique_ptr<TSymbolTable> module =
        moduleClass ? moduleClass(moduleName) : std::make_unique<TSymbolTable>(moduleName, nullptr);
    // A module is a root scope. The names of System are reached through Imported, not through a
    // parent.
    module->Parent = nullptr;
    if (ModuleSystem != nullptr) {
        // SymbolsChanged follows a change to an Imported list, here as in ImportModule.
        module->Imported.push_back(ModuleSystem);
        SymbolsChanged();
        module->CVariant = ModuleSystem->CVariant;
        module->CBoolean = ModuleSystem->CBoolean;
        module->CInteger = ModuleSystem->CInteger;
        module->CReal = ModuleSystem->CReal;
        module->CString = ModuleSystem->CString;
        module->CType = ModuleSystem->CType;
        module->CListOfVariant = ModuleSystem->CListOfVariant;
    }
    // The run time's module list takes ownership; callers hold plain pointers. The module is
    // listed before its text runs, so GetModule finds it while it is still running.
    Modules().push_back(std::move(module));
    return Modules().back().get();
}

// fileName goes in as a bare name and comes out as the path found; when nothing is found it is
// unchanged. The directory of the running statement's source is tried ahead of SearchPath.
bool TRunTime::FindSourceFile(std::string& fileName) const
{
    if (!fileName.empty() && Statement != nullptr) {
        const std::string& source = Statement->Location.SourceFile;
        const size_t slash = source.find_last_of('/');
        // A statement in "lib/a.txt" asking for "b.txt" tries "lib/b.txt". A source name without a
        // slash has no directory to offer, and the search goes straight to the path.
        const std::string candidate = (slash == std::string::npos ? std::string() : source.substr(0, slash + 1)) + fileName;
        if (slash != std::string::npos && FileExists(candidate)) {
            fileName = candidate;
            return true;
        }
    }
    // The added semicolon ends the last entry like the others. Entries are joined to the name as
    // they stand and so need their own trailing slash: "lib/;ext/" tries "lib/b.txt", then
    // "ext/b.txt". An empty SearchPath is one empty entry, which tries the name alone.
    const std::string path = SearchPath + ";";
    size_t start = 0;
    for (size_t semicolon = path.find(';'); semicolon != std::string::npos; semicolon = path.find(';', start)) {
        const std::string candidate = path.substr(start, semicolon - start) + fileName;
        start = semicolon + 1;
        if (FileExists(candidate)) {
            fileName = candidate;
            return true;
        }
    }
    return false;
}

std::string TRunTime::ScriptTextFromBytes(std::string_view bytes)
{
    // The script's strings are Windows-1253 bytes. UTF-8 is told by its
    // byte-order mark, or without one by bytes above 0x7F that all form
    // valid UTF-8 sequences (a Greek text in Windows-1253 practically never
    // does); its characters become their Windows-1253 bytes, and an invalid
    // byte or a character the code page lacks becomes '?'. UTF-16 with its
    // byte-order mark goes the same way. Anything else is Windows-1253 as
    // it stands: every byte is one character.
    std::string decoded;
    std::string_view text = bytes;
    // The marks are tested before the guess from the bytes, so a marked text is decoded by its
    // mark even where some of its bytes are invalid.
    if (bytes.starts_with(Utf8ByteOrderMark)) {
        decoded = Utf8ToCp1253(bytes.substr(Utf8ByteOrderMark.size()));
        text = decoded;
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        decoded = Utf8ToCp1253(TextFileBytesToUtf8(bytes));
        text = decoded;
    } else if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; }) &&
               IsValidUtf8(bytes)) {
        decoded = Utf8ToCp1253(bytes);
        text = decoded;
    }
    // Lines end with CR LF, LF or CR; each is ended by CR LF in the text.
    std::string result;
    // Room for one added byte per 16 characters, to spare reallocations; longer results still grow
    // as needed.
    result.reserve(text.size() + text.size() / 16 + 2);
    size_t i = 0;
    while (i < text.size()) {
        const size_t end = text.find_first_of("\r\n", i);
        // A last line without an ending gets one. A text that already ends with one gains no empty
        // line, because the loop stops when i reaches the size, and an empty text stays empty.
        if (end == std::string_view::npos) {
            result.append(text.substr(i));
            result.append("\r\n");
            break;
        }
        result.append(text.substr(i, end - i));
        result.append("\r\n");
        i = end + 1;
        // CR LF counts as one ending. In "a\r\nb" the CR is at 1 and i becomes 2, where the LF is
        // skipped, so the next line starts at 3. Without this an empty line would appear between
        // the two.
        if (text[end] == '\r' && i < text.size() && text[i] == '\n')
            ++i;
    }
    return result;
}

std::string TRunTime::CharactersScriptsLack(std::string_view bytes)
{
    // Only a text that ScriptTextFromBytes reads as UTF-8 or UTF-16 can hold
    // them; a Windows-1253 one is every byte a character of the code page.
    std::string text;
    if (bytes.starts_with(Utf8ByteOrderMark))
        text = bytes.substr(Utf8ByteOrderMark.size());
    else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        text = TextFileBytesToUtf8(bytes);
    else if (IsValidUtf8(bytes))
        text = bytes;
    else
        return {};
    std::string lacked;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of a UTF-8 sequence: 0xCE starts one of 2 bytes, 0xE2 one
        // of 3, 0xF0 one of 4.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string_view character = std::string_view(text).substr(i, length);
        i += length;
        // One-byte characters are passed over first, since a real question mark would otherwise be
        // taken for the '?' that stands for a lacking character.
        if (length == 1 || Utf8ToCp1253(character) != "?")
            continue;
        // Each once, in the order they first come.
        const std::string shown = std::string(character);
        // The spaces on both sides make the search match whole entries of the space-separated
        // list.
        if ((" " + lacked + " ").find(" " + shown + " ") == std::string::npos)
            lacked += (lacked.empty() ? "" : " ") + shown;
    }
    return lacked;
}

std::string TRunTime::LoadSourceFile(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EVialtroError("Cannot read " + fileName);
    std::ostringstream bytes;
    // For an empty file this sets the fail bit of bytes, not of in. The test below looks at in
    // alone, so an empty file loads as an empty text.
    bytes << in.rdbuf();
    if (in.bad())
        throw EVialtroError("Cannot read " + fileName);
    // A character the script's code page lacks would run as '?', not as the
    // editor shows it: the run stops before it starts, naming them.
    if (const std::string lacked = CharactersScriptsLack(bytes.view()); !lacked.empty())
        throw ELangRuntimeError(TranslateTextFmt(
            "Το σενάριο %s έχει χαρακτήρες που δεν μπορεί να εκτελέσει: %s", {fileName, lacked}));
    return ScriptTextFromBytes(bytes.view());
}

TSymbolTable* TRunTime::RunModule(const std::string& fileName, const std::string& fileText, TSymbolTable* module,
                                  const TModuleClass& moduleClass, bool stepOver, bool importedOnly)
{
    PushStepOver(stepOver);
    ++Level;
    TScanner scanner;
    scanner.Scan(fileName, fileText);
    TParser parser;
    // Parsing ends before AdoptModuleTree may create a module, so a syntax error adds none. A null
    // module comes back filled in, as the parameter there is a reference.
    TParserDefModule* tree = AdoptModuleTree(parser.ParseModule(scanner.Tokens), module, moduleClass, fileName, fileText);
    if (importedOnly) {
        // Declarations only: the type pass; the module stays current.
        tree->ExecuteType(*this);
    } else {
        TSymbolTable* previous = Scope;
        Scope = module;
        for (const auto& statement : tree->Statements) {
            statement->Execute(*this);
            // At module level no loop or call is left to take the flag, so it goes on as an
            // exception and the remaining statements do not run.
            if (Unwind != uwNone)
                RaiseUnwind();
        }
        Scope = previous;
    }
    --Level;
    PopStepOver();
    return module;
}

// Gives the tree an owner and returns a plain pointer for running it. A null module is created
// under the name the tree declares and handed back through the reference.
TParserDefModule* TRunTime::AdoptModuleTree(std::unique_ptr<TParserDefModule> node, TSymbolTable*& module,
                                            const TModuleClass& moduleClass, const std::string& fileName,
                                            const std::string& fileText)
{
    node->SourceFile = fileName;
    if (module == nullptr)
        module = NewModule(node->ModuleName, moduleClass);
    node->Module = module;
    module->SourceFile = fileName;
    module->SourceText = fileText;
    // Taken before the move below, which empties node.
    TParserDefModule* tree = node.get();
    // The functions a tree declares run their bodies from it: a module that
    // already has a tree keeps it, and the run time keeps the new one.
    if (module->DefModule == nullptr)
        module->DefModule = std::move(node);
    else
        FKeptTrees.push_back(std::move(node));
    return tree;
}

TSymbolTable* TRunTime::LoadModule(const std::string& fileName, TSymbolTable* module, const TModuleClass& moduleClass,
                                   bool stepOver, bool importedOnly)
{
    // Read before OnFile is called, so a file that cannot be read is not announced.
    const std::string text = LoadSourceFile(fileName);
    if (OnFile)
        OnFile(*this, fileName);
    return RunModule(fileName, text, module, moduleClass, stepOver, importedOnly);
}

// The binding decides where the module comes from: text alone, native code alone, or native code
// first and then text run into the same module. Without a binding, the text fills a plain symbol
// table.
TSymbolTable* TRunTime::CreateModule(const std::string& fileName, bool stepOver, bool importedOnly)
{
    const std::string name = BaseName(fileName);
    const TModuleBinding* binding = GetBinding(name);
    TSymbolTable* module = nullptr;
    if (binding == nullptr)
        return LoadModule(fileName, nullptr, ModuleClassOf<TSymbolTable>(), stepOver, importedOnly);
    if (binding->Specification == msTextOnly) {
        module = LoadModule(fileName, nullptr, binding->ModuleClass, stepOver, importedOnly);
    } else {
        module = NewModule(binding->ModuleName, binding->ModuleClass);
        // Native declarations are in place before the module's text runs and can use them.
        module->Initialize(*this);
        if (binding->Specification == msCodeAndText)
            LoadModule(fileName, module, binding->ModuleClass, stepOver, importedOnly);
    }
    // Set only once the module is complete; if loading throws, the variable keeps its former
    // value.
    if (binding->Variable != nullptr)
        *binding->Variable = module;
    return module;
}

TSymbolTable* TRunTime::ImportModule(const std::string& name, bool stepOver)
{
    // The source file has to be found even when the module is already loaded or is bound to code
    // alone; otherwise error 30 comes first.
    std::string fileName = name + ".txt";
    if (!FindSourceFile(fileName))
        RaiseLangRuntimeErrorFmt(30, {name + ".txt"});
    TSymbolTable* root = Scope->GetRoot();
    // Importing a name the root module already reaches raises error 3.
    if (root->LookUpModule(name) != nullptr)
        RaiseLangRuntimeErrorFmt(3, {name});
    // A module loaded for another importer is shared, and its statements do not run again. That
    // also ends circular imports: if A imports B and B imports A, B gets the A that is still
    // running.
    TSymbolTable* module = GetModule(name);
    if (module == nullptr) {
        // The module's text runs with its own scope; the importer's
        // position is its own again afterwards.
        const TParserStatement* statement = Statement;
        const TTokenLocation* location = Location;
        module = CreateModule(fileName, stepOver, false);
        Statement = statement;
        Location = location;
    }
    root->Imported.push_back(module);
    SymbolsChanged();
    return module;
}

// ---- a run ----

void TRunTime::Run(const std::string& sourceFile, const std::string& sourceText)
{
    // Unthreaded, the whole run is over when this returns. Threaded, it returns at once, and the
    // thread works on its own copies of the two strings.
    if (!Threaded) {
        Start(sourceFile, sourceText, false);
        return;
    }
    // The thread frees itself; after the reset it touches nothing of the
    // run time, which the owner may free then.
    std::thread([this, sourceFile, sourceText] { Start(sourceFile, sourceText, false); }).detach();
}

void TRunTime::Resume()
{
    if (!Threaded)
        return;
    {
        std::lock_guard lock(FEventLock);
        // Set under the lock, so the change cannot slip in between the waiting thread's test and
        // its sleep and leave it waiting.
        FEventSet = true;
    }
    FEvent.notify_all();
}

void TRunTime::Suspend()
{
    // Without a run thread there is nothing to wait for: the run goes on as soon as OnSuspend
    // returns, with whatever Command holds by then.
    if (!Threaded) {
        if (OnSuspend)
            OnSuspend(*this);
        return;
    }
    {
        std::lock_guard lock(FEventLock);
        // Cleared before OnSuspend is called. A Resume that comes from the handler, or before the
        // wait below begins, then still counts, and the wait ends at once.
        FEventSet = false;
    }
    if (OnSuspend)
        OnSuspend(*this);
    std::unique_lock lock(FEventLock);
    // The condition is tested again after a wake-up, so a spurious one does not resume the run.
    FEvent.wait(lock, [this] { return FEventSet; });
}

void TRunTime::Start(const std::string& sourceFile, const std::string& sourceText, bool importedOnly)
{
    // Runs its three steps on any way out, a rethrown exception included. Reset comes last,
    // because the owner may free the run time during it.
    struct TEnd {
        TRunTime& RunTime;
        ~TEnd()
        {
            RunTime.RunEnds();
            if (RunTime.OnTerminate)
                RunTime.OnTerminate(RunTime);
            RunTime.Reset();
        }
    } end{*this};
    try {
        Initialize();
        // Text without a file runs as "_InternalModule"; BeforeStatement uses this flag to report
        // its file as empty.
        RunsText = sourceFile.empty();
        ++RunSerial;
        RunBegins();
        if (OnRun)
            OnRun(*this);
        if (!sourceFile.empty()) {
            CreateModule(sourceFile, false, importedOnly);
        } else {
            TSymbolTable* module = NewModule("_InternalModule", ModuleClassOf<TSymbolTable>());
            RunModule("_InternalModule", sourceText, module, ModuleClassOf<TSymbolTable>(), false, importedOnly);
        }
    } catch (ELangError& error) {
        // An error may interrupt a pending unwinding; cleared, it cannot affect what runs next.
        Unwind = uwNone;
        StdError(error);
    } catch (const ELangRunTimeReset&) {
    } catch (const ELangRunTimeStopTypeInference&) {
        // A declarations-only run reached the row of a run to a line.
    } catch (const ELangBreak&) {
        // A break or continue outside any loop ends the module quietly.
    } catch (const ELangContinue&) {
    } catch (const ELangReturn&) {
    } catch (const std::exception& e) {
        // On the run thread nothing is above to catch it.
        if (!Threaded)
            throw;
        // Wrapped as a runtime error so that it reaches OnStdError as a script's own errors do.
        // Unthreaded, the caller gets the original exception instead.
        ELangRuntimeError error(e.what());
        StdError(error);
    } catch (...) {
        if (!Threaded)
            throw;
        ELangRuntimeError error("Unknown exception");
        StdError(error);
    }
}

void TRunTime::StdError(ELangError& error)
{
    // Fill comes before the handler, which is given RunResults and not the error.
    error.Fill(*this);
    if (OnStdError)
        OnStdError(*this, RunResults);
}

void TRunTime::Reset()
{
    while (!FWithScopes.empty())
        LeaveWith();
    if (OnReset)
        OnReset(*this);
}

// ---- the console ----

void TRunTime::InteractiveBegin()
{
    // A monitor already works on the modules and scope lent by CopyFrom and must not set up its
    // own. InteractiveEnd skips it for the same reason.
    if (Monitor)
        return;
    Initialize();
    PushStepOver(false);
    ++Level;
    // This module stays current between inputs, so a variable made by one input is there for the
    // next. The raised Level and the pushed flag last until InteractiveEnd.
    Scope = NewModule(".Interactive", ModuleClassOf<TSymbolTable>());
    Command = NewParserCommand(pcRun);
}

void TRunTime::EnterInteractiveWith(const std::string& text)
{
    TScanner scanner;
    scanner.Scan("", text);
    TParser parser;
    // The tree is kept after the call, since positions noted during evaluation may point into it.
    // Errors are not caught here and go to the caller.
    FConsoleExpressions.push_back(parser.ParseInteractiveExpression(scanner.Tokens));
    EnterWith(Evaluate(*FConsoleExpressions.back()));
}

void TRunTime::InteractiveRun(const std::string& text)
{
    struct TEnd {
        TRunTime& RunTime;
        ~TEnd()
        {
            RunTime.RunEnds();
            if (RunTime.OnTerminate)
                RunTime.OnTerminate(RunTime);
        }
    } end{*this};
    // Declared after end and so destroyed before it: a monitor's scopes and levels are back in
    // place when RunEnds and OnTerminate are called.
    const TMonitorInput input(*this);
    RunResults.Clear();
    ++RunSerial;
    RunBegins();
    if (OnRun)
        OnRun(*this);
    try {
        TScanner scanner;
        scanner.Scan("", text);
        TParser parser;
        // Kept for the life of the run time, because functions declared in the input run their
        // bodies from these trees.
        FConsoleInputs.push_back(parser.ParseInteractiveStatements(scanner.Tokens));
        for (const auto& statement : FConsoleInputs.back()) {
            statement->Execute(*this);
            if (Unwind != uwNone)
                RaiseUnwind();
        }
    } catch (ELangError& error) {
        StdError(error);
    } catch (const ELangRunTimeReset&) {
    } catch (const ELangBreak&) {
        // A break, continue or return outside loops and calls ends the input.
    } catch (const ELangContinue&) {
    } catch (const ELangReturn&) {
    }
}

// A null result means that an ELangError was reported through OnStdError. Other exceptions pass to
// the caller, after the guards have done their work.
TValue* TRunTime::InteractiveEvaluate(const std::string& text)
{
    struct TEnd {
        TRunTime& RunTime;
        ~TEnd()
        {
            RunTime.RunEnds();
            if (RunTime.OnTerminate)
                RunTime.OnTerminate(RunTime);
        }
    } end{*this};
    const TMonitorInput input(*this);
    RunResults.Clear();
    ++RunSerial;
    RunBegins();
    if (OnRun)
        OnRun(*this);
    try {
        TScanner scanner;
        scanner.Scan("", text);
        TParser parser;
        FConsoleExpressions.push_back(parser.ParseInteractiveExpression(scanner.Tokens));
        return Evaluate(*FConsoleExpressions.back());
    } catch (ELangError& error) {
        StdError(error);
    }
    return nullptr;
}

void TRunTime::InteractiveEnd()
{
    if (Monitor)
        return;
    // A non-empty PersistentWith stands for one scope still open, which is left before Level and
    // the step-over flag go back.
    if (!PersistentWith.empty())
        LeaveWith();
    --Level;
    PopStepOver();
}

void TRunTime::SyntaxCheck(const std::string& sourceFile, const std::string& sourceText)
{
    try {
        // System.txt is executed here, but the text being checked is only parsed, and its tree is
        // dropped at once.
        Initialize();
        TScanner scanner;
        scanner.Scan(sourceFile, sourceText);
        TParser parser;
        (void)parser.ParseModule(scanner.Tokens);
    } catch (ELangError& error) {
        StdError(error);
    }
    // Reached after a reported error too, so OnReset follows in both cases.
    Reset();
}

// ---- type inference ----

void TRunTime::InitializeTypeInference(const std::string& sourceFile, int32_t sourceLine,
                                       const std::string& sourceText)
{
    try {
        Initialize();
        Command = NewRunToLineCommand(sourceFile, sourceLine);
        TScanner scanner;
        scanner.Scan(sourceFile, sourceText);
        TParser parser;
        // A half-typed simple statement then does not end the parse, and the declarations around
        // it can still be inferred.
        parser.ParseTo = true;
        parser.ParseToSourceFile = sourceFile;
        parser.ParseToLineIndex = sourceLine;
        std::unique_ptr<TParserDefModule> node = parser.ParseModule(scanner.Tokens);
        PushStepOver(false);
        ++Level;
        // If no scope is current, the null makes AdoptModuleTree create a module; otherwise the
        // current table takes the tree.
        TSymbolTable* module = Scope;
        TParserDefModule* tree =
            AdoptModuleTree(std::move(node), module, ModuleClassOf<TSymbolTable>(), sourceFile, sourceText);
        tree->ExecuteType(*this);
        --Level;
        PopStepOver();
    } catch (const ELangRunTimeStopTypeInference&) {
        // The scope at the row stays current.
    } catch (ELangError& error) {
        StdError(error);
    }
}

// With evaluate the expression really runs, including the functions it calls, and the type is that
// of its value. Without it the type is inferred and nothing is executed. Null means that an error
// was reported.
TType* TRunTime::GetTypeOfTextSection(const std::string& textSection, bool evaluate)
{
    const TMonitorInput input(*this);
    RunResults.Clear();
    // The expression goes with this call; the position must not point
    // into it afterwards.
    struct TRestore {
        TRunTime& RunTime;
        const TTokenLocation* Location;
        ~TRestore() { RunTime.Location = Location; }
    } restore{*this, Location};
    TScanner scanner;
    TParser parser;
    TParserExpressionPtr expression;
    try {
        scanner.Scan("", textSection);
        expression = parser.ParseInteractiveExpression(scanner.Tokens);
        if (evaluate)
            return Evaluate(*expression)->Form;
        return EvaluateType(*this, *expression);
    } catch (ELangError& error) {
        StdError(error);
    }
    return nullptr;
}

// ---- names ----

TSymbol* TRunTime::LookUpSymbol(const std::string& moduleName, const std::string& name)
{
    if (Scope == nullptr)
        RaiseLangRuntimeErrorFmt(1, {name});
    TSymbolTable* root = Scope->GetRoot();
    // A name qualified with the root module's own name is looked up like an unqualified one,
    // starting from the current scope.
    if (!moduleName.empty() && moduleName != root->Name) {
        // Modules come before enumerations: if both are called E, E::B is looked up in the module.
        if (TSymbolTable* module = root->LookUpModule(moduleName))
            return module->LookUpSymbol(name);
        // An enumeration in sight qualifies its values as a module does
        // its names (E::B).
        if (TSymbol* symbol = Scope->FindSymbol(moduleName); symbol != nullptr && symbol->Tag == stType)
            if (const auto* type = static_cast<const TType*>(symbol); type->Tag == tgEnumerated)
                return type->EnumValueOf(name);
        RaiseLangRuntimeErrorFmt(29, {moduleName});
    }
    // May be null; LookUpType turns that into error 28, and other callers have to test for it.
    return Scope->FindSymbol(name);
}

TType* TRunTime::LookUpType(const std::string& moduleName, const std::string& name)
{
    TSymbol* symbol = LookUpSymbol(moduleName, name);
    if (symbol == nullptr)
        RaiseLangRuntimeErrorFmt(28, {name});
    // The name exists but is not a type, which gets a different error from an unknown name. The
    // cast below relies on this test.
    if (symbol->Tag != stType)
        RaiseLangRuntimeError(24);
    return static_cast<TType*>(symbol);
}

TType* TRunTime::GetType(const std::string& moduleName, const std::string& name, bool list)
{
    TType* element = LookUpType(moduleName, name);
    if (!list)
        return element;
    // A list type already in reach is reused, so two mentions of the same element type give the
    // same type.
    if (TType* type = Scope->FindListOfType(element->Name))
        return type;
    // Created in the root table and not in the current scope, so the type outlives a with or
    // function scope that happens to mention it first.
    TSymbolTable* root = Scope->GetRoot();
    TType* type = root->CreateTypeList(root->GetUniqueName(element->Name) + "[]", element);
    type->Location = CurrentLocation();
    return type;
}

// ---- run control ----

void TRunTime::BeforeStatement(const TParserStatement& statement)
{
    // Noted before anything can stop or throw, so the execution point and errors refer to this
    // statement.
    Statement = &statement;
    Location = &statement.Location;
    // Without breakpoints and commands a free run only counts.
    if (BreakpointLists.empty() && Command.Id.load(std::memory_order_relaxed) == pcRun) {
        DoBeforeStatement();
        return;
    }
    static const std::string NoFile;
    const std::string& file =
        RunsText && statement.Location.SourceFile == "_InternalModule" ? NoFile : statement.Location.SourceFile;
    bool stop = false;
    for (TBreakpointList* list : BreakpointLists) {
        if (list->Count() == 0 || !list->Exists(file, statement.Location.LineIndex - 1))
            continue;
        // The condition is evaluated in the monitor on this run's state:
        // its statements (a called function's) meet no breakpoint and no
        // stepping, and what the evaluation leaves stays with the monitor.
        TRunTime& monitor = BreakpointRunTime();
        monitor.CopyFrom(*this);
        monitor.RunResults.Clear();
        {
            TMonitorInput input(monitor);
            stop = list->ShallStop(file, statement.Location.LineIndex - 1, monitor);
        }
        Location = &statement.Location;
        break;
    }
    if (stop) {
        // A breakpoint stops also inside a call that is being stepped over.
        Location = &statement.Location;
        // Only the innermost flag is cleared: stepping then works inside this call, while outer
        // calls that are being stepped over stay so.
        if (!StepOverStack.empty())
            StepOverStack.back() = 0;
        Step();
    } else if (!GetStepOver()) {
        switch (Command.Id.load()) {
        case pcRun: break;
        case pcRunToLine:
            // Command lines count from 0 as well, and file names match whatever their case.
            if (Command.LineIndex == statement.Location.LineIndex - 1 && SameTextIgnoringCase(Command.FileName, file))
                Step();
            break;
        case pcRunToEnd:
            // Tested for equality: deeper calls run through, and the stop comes when the run is
            // back at exactly this level.
            if (Command.Level == Level)
                Step();
            break;
        // Both stop at the next statement met. They differ in ExecuteFunctionBody, which flags a
        // called body as stepped over only for pcStepOver.
        case pcTraceInto:
        case pcStepOver: Step(); break;
        case pcStop: throw ELangRunTimeReset();
        }
    }
    // Comes after a possible stop, so a statement at which the run is ended is neither announced
    // nor counted.
    DoBeforeStatement();
}

void TRunTime::DoBeforeStatement()
{
    if (OnStatement)
        OnStatement(*this);
    // The heap is asked to collect at statements 16, 32, 48 and so on, which spreads the cost over
    // the run.
    ++StatementCount;
    if (StatementCount % 16 == 0)
        Heap->DoGarbageCollection(false);
}

void TRunTime::SetExecutionPoint()
{
    // The statement's position is preferred, since Location may have moved on to something inside
    // it.
    const TTokenLocation& at = Statement != nullptr ? Statement->Location : CurrentLocation();
    RunResults.SourceFile = at.SourceFile;
    RunResults.SourceText = at.SourceText ? *at.SourceText : std::string();
    RunResults.CharIndex = at.CharIndex;
    RunResults.LineCol = at.LineCol;
    RunResults.LineIndex = at.LineIndex;
    // Clears an earlier error, so the results read as a plain stop.
    RunResults.ErrorClass = ecNone;
    RunResults.ErrorMsg.clear();
}

void TRunTime::Step()
{
    SetExecutionPoint();
    Suspend();
    // Read after Suspend, because the owner may have changed the command while the run stood
    // still. The exception ends the run before the statement executes.
    if (Command.Id.load() == pcStop)
        throw ELangRunTimeReset();
}

}  // namespace vialtro
