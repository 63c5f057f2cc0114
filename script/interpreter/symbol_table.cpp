/*
 * Keeps the symbols of one scope and finds names through enclosing scopes and imported modules. A
 * table owns its symbols; Parent links lead to the module's root table, whose Imported list is the
 * one searched. Additions end in Append, which records the names, sets the owner and drops Layout,
 * while removal takes the symbol out of Symbols first. The plain Find methods look in the module
 * and its direct imports, and the recursive ones follow imports of imports. Values of variables
 * are counted references that have to be released explicitly.
 */
#include "script/interpreter/symbol_table.h"

#include "core/error.h"
#include "script/interpreter/heap.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/syntax_tree.h"
#include "script/interpreter/value.h"

namespace vialtro {

std::atomic<uint64_t> SymbolGeneration{1};

TSymbolTable::TSymbolTable(std::string name, TSymbolTable* parent) : Parent(parent), Name(std::move(name))
{
    SymbolsChanged();
}

TSymbolTable::~TSymbolTable() { SymbolsChanged(); }

void TSymbolTable::Initialize(TRunTimeServices&)
{
    RaiseLangRuntimeErrorTextFmt("Cannot initialize module %s: not implemented", {Name});
}

void TSymbolTable::BindVariable(TRunTimeServices&, TVariable& variable)
{
    RaiseLangRuntimeErrorTextFmt("Module %s does not implement variable binding: %s", {Name, variable.Name});
}

void TSymbolTable::BindClassFunction(TRunTimeServices&, const std::string& className, const std::string& name,
                                     TType&)
{
    // A missing binding for _destroy is accepted; any other class function raises.
    if (name == "_destroy")
        return;
    RaiseLangRuntimeErrorTextFmt("Module %s does not implement class function binding: %s.%s",
                                 {Name, className, name});
}

void TSymbolTable::BindType(TRunTimeServices&, const std::string&, TType&) {}

std::string TSymbolTable::GetQualifiedName() const
{
    if (Parent == nullptr)
        return Name;
    return Parent->GetQualifiedName() + "." + Name;
}

std::string TSymbolTable::GetUniqueName(const std::string& name) const
{
    // With a SymbolCount of 3, "x" becomes "3_x". Nothing is inserted here, so the caller must add
    // its symbol before asking again, or the same name comes back.
    return std::to_string(SymbolCount()) + "_" + name;
}

TSymbolTable* TSymbolTable::GetRoot()
{
    TSymbolTable* table = this;
    while (table->Parent != nullptr)
        table = table->Parent;
    return table;
}

TSymbol* TSymbolTable::LookUpSymbol(const std::string& name) const
{
    // An enumeration's values are held by their type, not by the table; they
    // are found by their names in the scope that declares the enumeration,
    // in declaration order with its other symbols.
    const uint64_t bit = NameBit(name);
    for (const TSymbolTable* table = this; table != nullptr; table = table->Parent) {
        // A clear bit proves the name absent and saves the scan. A set bit proves nothing, as
        // names can share it and removing a symbol leaves it set, so the names are still compared.
        if ((table->NameMask & bit) == 0)
            continue;
        for (const auto& symbol : table->Symbols) {
            if (symbol->Name == name)
                return symbol.get();
            if (symbol->Tag == stType)
                if (const auto* type = static_cast<const TType*>(symbol.get()); type->Tag == tgEnumerated)
                    if (TEnumValue* value = type->EnumValueOf(name))
                        return value;
        }
    }
    return nullptr;
}

TType* TSymbolTable::LookUpListOfType(const std::string& name) const
{
    // Compares the name of the element type, not of the list: "Integer" finds a list over Integer
    // whatever the list is called. The name mask is not consulted, as it covers symbol names and
    // not element names. The nearest scope wins.
    for (const TSymbolTable* table = this; table != nullptr; table = table->Parent)
        for (const auto& symbol : table->Symbols) {
            if (symbol->Tag != stType)
                continue;
            auto* type = static_cast<TType*>(symbol.get());
            if (type->Tag == tgList && type->OfForm != nullptr && type->OfForm->Name == name)
                return type;
        }
    return nullptr;
}

TSymbolTable* TSymbolTable::LookUpModule(const std::string& name) const
{
    for (TSymbolTable* module : Imported)
        if (module->Name == name)
            return module;
    return nullptr;
}

TSymbol* TSymbolTable::FindSymbol(const std::string& name)
{
    if (TSymbol* symbol = LookUpSymbol(name))
        return symbol;
    const TSymbolTable* root = GetRoot();
    // Imports hang on the root, so a nested scope sees those of its module. Going backwards lets a
    // later import hide the same name in an earlier one.
    for (auto it = root->Imported.rbegin(); it != root->Imported.rend(); ++it)
        if (TSymbol* symbol = (*it)->LookUpSymbol(name))
            return symbol;
    return nullptr;
}

TType* TSymbolTable::FindListOfType(const std::string& name)
{
    if (TType* type = LookUpListOfType(name))
        return type;
    const TSymbolTable* root = GetRoot();
    for (auto it = root->Imported.rbegin(); it != root->Imported.rend(); ++it)
        if (TType* type = (*it)->LookUpListOfType(name))
            return type;
    return nullptr;
}

namespace {

// Depth first, last import first; each module is searched once, so that
// modules importing each other do not loop.
template <class F>
auto SearchImports(TSymbolTable* table, F&& lookUp, std::vector<const TSymbolTable*>& seen)
    -> decltype(lookUp(table))
{
    for (const TSymbolTable* s : seen)
        if (s == table)
            return nullptr;
    // Marked before the recursion, which is what ends a cycle: with A importing B and B importing
    // A, the second visit to A returns null. A search begun in a nested scope marks that scope and
    // not its root, so a cycle may visit the root once, and then stops as well.
    seen.push_back(table);
    if (auto found = lookUp(table))
        return found;
    TSymbolTable* root = table->GetRoot();
    for (auto it = root->Imported.rbegin(); it != root->Imported.rend(); ++it)
        if (auto found = SearchImports(*it, lookUp, seen))
            return found;
    return nullptr;
}

}  // namespace

TSymbol* TSymbolTable::FindSymbolRecursive(const std::string& name)
{
    std::vector<const TSymbolTable*> seen;
    return SearchImports(this, [&name](TSymbolTable* t) { return t->LookUpSymbol(name); }, seen);
}

TType* TSymbolTable::FindListOfTypeRecursive(const std::string& name)
{
    std::vector<const TSymbolTable*> seen;
    return SearchImports(this, [&name](TSymbolTable* t) { return t->LookUpListOfType(name); }, seen);
}

TType* TSymbolTable::GetType(const std::string& name)
{
    TSymbol* symbol = FindSymbol(name);
    if (symbol == nullptr)
        throw EVialtroError("Type " + name + " not found in module " + Name);
    // The first symbol of that name decides: a variable or enumeration value that hides a type of
    // the same name ends here, and the search does not go on to the type.
    if (symbol->Tag != stType)
        throw EVialtroError("Symbol " + name + "is not a type");
    return static_cast<TType*>(symbol);
}

TType* TSymbolTable::GetListOfType(const std::string& name)
{
    TType* type = FindListOfType(name);
    if (type == nullptr)
        throw EVialtroError("List of type " + name + " not found in module " + Name);
    return type;
}

TSymbolTable* TSymbolTable::GetModule(const std::string& name) const
{
    TSymbolTable* module = LookUpModule(name);
    if (module == nullptr)
        throw EVialtroError("Module " + name + " not found");
    return module;
}

std::string TSymbolTable::GetValueAsText() const
{
    std::string text;
    for (const auto& symbol : Symbols) {
        if (symbol->Tag == stEnumValue)
            continue;
        if (!text.empty())
            text += ", ";
        text += (symbol->Tag == stType ? "Type: " : "Variable: ") + symbol->Name;
    }
    return text;
}

// Looks at this table's own symbols only, so a name from a parent scope or an import may be
// declared again and is then hidden. Names of enumeration values are not compared.
void TSymbolTable::CheckFree(const std::string& name) const
{
    for (const auto& symbol : Symbols)
        if (symbol->Name == name)
            RaiseLangRuntimeErrorFmt(15, {name});
}

template <class T>
T* TSymbolTable::Insert(std::unique_ptr<T> symbol)
{
    // The plain pointer is taken before ownership moves into the table. If the name is taken,
    // InsertSymbol raises and the new symbol is destroyed with its unique_ptr.
    T* result = symbol.get();
    InsertSymbol(std::move(symbol));
    return result;
}

void TSymbolTable::InsertSymbol(std::unique_ptr<TSymbol> symbol)
{
    CheckFree(symbol->Name);
    Append(std::move(symbol));
}

// Does not check for a duplicate name; callers run CheckFree first.
void TSymbolTable::Append(std::unique_ptr<TSymbol> symbol)
{
    AddName(symbol->Name);
    if (symbol->Tag == stType && static_cast<const TType*>(symbol.get())->Tag == tgEnumerated) {
        HoldsEnumerations = true;
        // LookUpSymbol finds values through their type, but only if this table's mask lets the
        // search in, so their names are recorded too. Values added later are recorded by
        // AddEnumValue through Owner.
        for (const auto& value : static_cast<const TType*>(symbol.get())->OfNames)
            AddName(value->Name);
    }
    symbol->Owner = this;
    Symbols.push_back(std::move(symbol));
    // Each change to Symbols, here and in the two removals, resets Layout and calls
    // SymbolsChanged; a new way of changing Symbols has to do both.
    Layout = nullptr;
    SymbolsChanged();
}

TType* TSymbolTable::CreateType(const std::string& name, TTypeTag tag)
{
    return Insert(std::make_unique<TType>(name, tag));
}

TType* TSymbolTable::CreateType(const std::string& name, TTypeTag tag, const std::vector<std::string>& ofNames)
{
    return Insert(std::make_unique<TType>(name, tag, ofNames));
}

TType* TSymbolTable::CreateTypeList(const std::string& name, TType* ofForm)
{
    return Insert(std::make_unique<TType>(name, tgList, ofForm));
}

TType* TSymbolTable::CreateTypeFunction(const std::string& name, TType* functionOf)
{
    // The return type starts as null and is left for the caller to fill in.
    return Insert(std::make_unique<TType>(name, nullptr, functionOf));
}

TType* TSymbolTable::CreateTypeClass(const std::string& name, TType* parent)
{
    return Insert(std::make_unique<TType>(name, parent));
}

TVariable* TSymbolTable::CreateVariable(const std::string& name, TType* form, bool imported, THeap& heap)
{
    // Checked before the heap creates a value, so that a duplicate name raises without leaving one
    // behind.
    CheckFree(name);
    return CreateVariable(name, form, imported, heap.CreateValue(form, false));
}

TVariable* TSymbolTable::CreateVariable(const std::string& name, TType* form, bool imported, TValue* value)
{
    CheckFree(name);
    auto variable = std::make_unique<TVariable>(name, form, imported);
    // Assign stores into the variable's slot, which starts as null. The name was checked above, so
    // no reference is taken for a variable that is then refused. The value must not be null, since
    // its Owner is used.
    value->Owner->Assign(&variable->Value, form, value);
    TVariable* result = variable.get();
    Append(std::move(variable));
    return result;
}

TVariable* TSymbolTable::CreateVariableStaticForm(const std::string& name, TType* form, bool imported,
                                                  TType* staticForm)
{
    // Value stays null here, unlike with the other two ways of creating a variable.
    auto variable = std::make_unique<TVariable>(name, form, imported);
    variable->StaticForm = staticForm;
    return Insert(std::move(variable));
}

std::unique_ptr<TSymbol> TSymbolTable::RemoveSymbol(TSymbol* symbol)
{
    for (auto it = Symbols.begin(); it != Symbols.end(); ++it) {
        if (it->get() == symbol) {
            // Moved out before the erase, which would otherwise destroy the symbol. The caller
            // becomes the owner, and a variable keeps its reference to its value.
            std::unique_ptr<TSymbol> owned = std::move(*it);
            Symbols.erase(it);
            Layout = nullptr;
            SymbolsChanged();
            owned->Owner = nullptr;
            return owned;
        }
    }
    RaiseLangRuntimeErrorFmt(0, {4});
}

void TSymbolTable::DestroySymbol(TSymbol* symbol)
{
    for (auto it = Symbols.begin(); it != Symbols.end(); ++it) {
        if (it->get() != symbol)
            continue;
        // Holds the symbol until the return, so it is already out of the table but still alive
        // while its value is released.
        std::unique_ptr<TSymbol> owned = std::move(*it);
        Symbols.erase(it);
        Layout = nullptr;
        SymbolsChanged();
        if (owned->Tag == stVariable) {
            auto* variable = static_cast<TVariable*>(owned.get());
            if (variable->Value != nullptr) {
                TValue* value = variable->Value;
                // The slot is cleared before the count drops, so the variable never points to a
                // value that may be gone.
                variable->Value = nullptr;
                value->DecRefCount();
            }
        }
        return;
    }
    RaiseLangRuntimeErrorFmt(0, {4});
}

// Destroying a variable does not release its value, so this has to run before a table is dropped.
// The variables themselves stay declared with a null Value, and a second call finds nothing left
// to release.
void TSymbolTable::DecVariableRefCounts()
{
    for (const auto& symbol : Symbols) {
        if (symbol->Tag != stVariable)
            continue;
        auto* variable = static_cast<TVariable*>(symbol.get());
        if (variable->Value != nullptr) {
            TValue* value = variable->Value;
            variable->Value = nullptr;
            value->DecRefCount();
        }
    }
}

}  // namespace vialtro
