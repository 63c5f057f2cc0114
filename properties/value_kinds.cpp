#include "properties/value_kinds.h"

#include "core/case_fold.h"
#include "core/translate.h"
#include "properties/property_error.h"
#include "properties/property_proxy.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <typeinfo>

namespace vialtro {

std::string FullRealText(double value)
{
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

namespace {

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

template <class Kind>
bool PlainRead(const TGeneralProperty& p)
{
    if constexpr (std::is_void_v<Kind>)
        return true;
    else
        return typeid(p) == typeid(Kind);
}

// Every object of every property read with index -1 and compared with the
// first one's first object.
//
// A single mass property whose reads are the plain reads of its kind (Kind
// is its exact class, or nothing for a kind whose read is not virtual)
// reads its objects straight through its proxy: one getter call per
// object, nothing rebound.
template <class T, class Kind = void, class Read, class Same>
bool AllEqualOf(const std::vector<std::unique_ptr<TGeneralProperty>>& properties, Read read, Same same)
{
    if (properties.empty())
        return true;
    TGeneralProperty& first = *properties.front();
    if (properties.size() == 1 && first.Arity() == 1)
        return true;
    if (properties.size() == 1 && PlainRead<Kind>(first))
        if (auto* proxy = dynamic_cast<TPropertyProxyOf<T>*>(first.Proxy()); proxy && proxy->CanReadDirect())
            return proxy->AllItemsEqual(same);
    first.SelectItem(0);
    const T reference = read(first);
    for (int k = 1; k < first.Arity(); ++k) {
        first.SelectItem(k);
        if (!same(reference, read(first)))
            return false;
    }
    for (size_t p = 1; p < properties.size(); ++p) {
        TGeneralProperty& prop = *properties[p];
        const int arity = prop.Arity();
        for (int k = 0; k < arity; ++k) {
            prop.SelectItem(k);
            if (!same(reference, read(prop)))
                return false;
        }
    }
    return true;
}

template <class T>
bool SameValue(const T& a, const T& b)
{
    return a == b;
}

}  // namespace

std::string FormatFixed(double v, int digits)
{
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
    if (ec != std::errc())
        return {};
    return std::string(buf, end);
}

namespace {

template <class T>
bool ParseNumber(std::string_view s, T& v)
{
    s = Trimmed(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    v = value;
    return true;
}

}  // namespace

bool ParseReal(std::string_view s, double& v)
{
    return ParseNumber(s, v);
}

bool ParseInteger(std::string_view s, int32_t& v)
{
    return ParseNumber(s, v);
}

// ---- integer ----

int32_t TIntegerProperty::GetIntegerValue(int idx)
{
    if (idx < 0 && !ReadP && !ReadF)
        return 0;
    return ReadValue<int32_t>(idx);
}

std::string TIntegerProperty::GetValue(int idx)
{
    return std::to_string(GetIntegerValue(idx));
}

bool TIntegerProperty::AllEqual(const std::vector<std::unique_ptr<TGeneralProperty>>& properties)
{
    return AllEqualOf<int32_t, TIntegerProperty>(
        properties, [](TGeneralProperty& p) { return static_cast<TIntegerProperty&>(p).GetIntegerValue(-1); },
        SameValue<int32_t>);
}

bool TIntegerProperty::SetValue(int idx, const std::string& s)
{
    int32_t v = 0;
    if (!ParseInteger(s, v))
        return false;
    SetIntegerValue(idx, v);
    return true;
}

// ---- real ----

bool IsShownReal(double v) { return std::isfinite(v) && std::fabs(v) < DBL_MAX; }

std::string TRealProperty::GetValue(int idx)
{
    const double v = GetRealValue(idx);
    return IsShownReal(v) ? FormatFixed(v, 3) : std::string();
}

bool TRealProperty::AllEqual(const std::vector<std::unique_ptr<TGeneralProperty>>& properties)
{
    try {
        return AllEqualOf<double>(
            properties, [](TGeneralProperty& p) { return static_cast<TRealProperty&>(p).GetRealValue(-1); },
            [](double a, double b) { return a == b; });  // a NaN differs from everything
    } catch (const EConvertError&) {
        return false;
    }
}

bool TRealProperty::SetValue(int idx, const std::string& s)
{
    std::string text = s;
    std::replace(text.begin(), text.end(), ',', '.');
    double v = 0;
    if (!ParseReal(text, v))
        return false;
    SetRealValue(idx, v);
    return true;
}

int TRealProperty::ValueDisparity()
{
    const double v = GetRealValue(-1);
    double r = v;
    if (!ParseReal(FormatFixed(v, 3), r) || !std::isfinite(v))
        return 0;
    const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(v), std::fabs(r)));
    if (std::fabs(v - r) <= tolerance)
        return 0;
    return v > r ? 1 : -1;
}

void TRealProperty::GetValueParts(std::string& commonPart, std::string& differentPart, int digits)
{
    if (!IsShownReal(GetRealValue(-1))) {
        commonPart.clear();
        differentPart.clear();
        return;
    }
    const std::string a = FormatFixed(GetRealValue(-1), digits);
    const std::string b = GetValue(-1);
    const std::string& shorter = a.size() < b.size() ? a : b;
    const std::string& longer = a.size() < b.size() ? b : a;
    size_t n = 0;
    while (n < shorter.size() && a[n] == b[n])
        ++n;
    commonPart = shorter.substr(0, n);
    differentPart = longer.substr(n);
}

// ---- string ----

bool TStringProperty::AllEqual(const std::vector<std::unique_ptr<TGeneralProperty>>& properties)
{
    return AllEqualOf<std::string, TStringProperty>(
        properties, [](TGeneralProperty& p) { return static_cast<TStringProperty&>(p).GetStringValue(-1); },
        SameValue<std::string>);
}

bool TStringProperty::SetValue(int idx, const std::string& s)
{
    WriteValue<std::string>(idx, s);
    return true;
}

// ---- boolean ----

TBooleanProperty::TBooleanProperty() : strYes(TranslateText("Ναι")), strNo(TranslateText("Όχι")) {}

bool TBooleanProperty::AllEqual(const std::vector<std::unique_ptr<TGeneralProperty>>& properties)
{
    return AllEqualOf<bool, TBooleanProperty>(
        properties, [](TGeneralProperty& p) { return static_cast<TBooleanProperty&>(p).GetBooleanValue(-1); },
        SameValue<bool>);
}

bool TBooleanProperty::SetValue(int idx, const std::string& s)
{
    if (s == strYes)
        SetBooleanValue(idx, true);
    else if (s == strNo)
        SetBooleanValue(idx, false);
    else
        return false;
    return true;
}

std::string TBooleanProperty::GetListValue(int i)
{
    if (i == 0)
        return strYes;
    if (i == 1)
        return strNo;
    return {};
}

void TBooleanProperty::SetStrings(const std::string& aYes, const std::string& aNo)
{
    strYes = aYes;
    strNo = aNo;
}

// ---- object ----

bool TObjectProperty2::AllEqual(const std::vector<std::unique_ptr<TGeneralProperty>>& properties)
{
    return AllEqualOf<TCloneable*, TObjectProperty2>(
        properties, [](TGeneralProperty& p) { return static_cast<TObjectProperty2&>(p).GetObjectValue(-1); },
        SameValue<TCloneable*>);
}

// ---- list ----

std::string TListProperty::GetValue(int idx)
{
    const int32_t v = GetIntegerValue(idx);
    if (v >= 0 && static_cast<size_t>(v) < Strings.size())
        return Strings[static_cast<size_t>(v)];
    return {};
}

bool TListProperty::SetValue(int idx, const std::string& s)
{
    for (size_t p = 0; p < Strings.size(); ++p)
        if (SameTextIgnoringCase(Strings[p], s)) {
            SetIntegerValue(idx, static_cast<int32_t>(p));
            return true;
        }
    return false;
}

std::string TListProperty::GetListValue(int i)
{
    if (i >= 0 && static_cast<size_t>(i) < Strings.size())
        return Strings[static_cast<size_t>(i)];
    return {};
}

}  // namespace vialtro
