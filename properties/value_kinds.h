#pragma once
// The six generic value kinds: integer, real, string, boolean, object and a
// list of texts shown for an integer value.
#include "properties/general_property.h"

#include <string>
#include <vector>

namespace vialtro {

class TIntegerProperty : public TGeneralProperty {
public:
    std::string GetClassIdentifier() const override { return "TIntegerProperty"; }
    std::string GetValue(int idx) override;
    bool AllEqual(const std::vector<std::unique_ptr<TGeneralProperty>>& properties) override;
    bool SetValue(int idx, const std::string& s) override;
    // With neither read pointer nor getter the value reads 0.
    virtual int32_t GetIntegerValue(int idx);
    void SetIntegerValue(int idx, int32_t v) { WriteValue<int32_t>(idx, v); }
};

// A real value in full: general notation, 15 significant digits, a point.
std::string FullRealText(double value);

// Whether a real is a value to show: not a NaN, an infinity or the
// largest double, which stand for "none" (the bounds of an empty set);
// those show an empty field.
bool IsShownReal(double v);

class TRealProperty : public TGeneralProperty {
public:
    std::string GetClassIdentifier() const override { return "TRealProperty"; }
    // Fixed notation, 3 decimals, a point; empty for a value that is no
    // number to show (IsShownReal).
    std::string GetValue(int idx) override;
    std::string GetValueForDisplay(int idx) override { return GetValue(idx); }
    bool AllEqual(const std::vector<std::unique_ptr<TGeneralProperty>>& properties) override;
    // Commas read as points.
    bool SetValue(int idx, const std::string& s) override;
    double GetRealValue(int idx) { return ReadValue<double>(idx); }
    void SetRealValue(int idx, double v) { WriteValue<double>(idx, v); }
    // 0 when the 3-decimal text shows the value exactly (within 1e-12
    // relative), else the sign of value - shown value.
    int ValueDisparity();
    // The leading text the value with Digits decimals shares with the shown
    // text, and the rest of the longer one.
    void GetValueParts(std::string& commonPart, std::string& differentPart, int digits);

    TRealPropertyUnits Units = unMeter;
};

class TStringProperty : public TGeneralProperty {
public:
    std::string GetClassIdentifier() const override { return "TStringProperty"; }
    std::string GetValue(int idx) override { return GetStringValue(idx); }
    bool AllEqual(const std::vector<std::unique_ptr<TGeneralProperty>>& properties) override;
    bool SetValue(int idx, const std::string& s) override;
    virtual std::string GetStringValue(int idx) { return ReadValue<std::string>(idx); }
};

class TBooleanProperty : public TGeneralProperty {
public:
    // The texts are the translations of "Ναι" and "Όχι".
    TBooleanProperty();
    std::string GetClassIdentifier() const override { return "TBooleanProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditList | paReadOnly; }
    std::string GetValue(int idx) override { return GetBooleanValue(idx) ? strYes : strNo; }
    bool AllEqual(const std::vector<std::unique_ptr<TGeneralProperty>>& properties) override;
    bool SetValue(int idx, const std::string& s) override;
    std::string GetListValue(int i) override;
    virtual bool GetBooleanValue(int idx) { return ReadValue<bool>(idx); }
    void SetBooleanValue(int idx, bool v) { WriteValue<bool>(idx, v); }
    void SetStrings(const std::string& aYes, const std::string& aNo);

    std::string strYes, strNo;
};

// An object reference; its descendants show and parse the object.
class TObjectProperty2 : public TGeneralProperty {
public:
    std::string GetClassIdentifier() const override { return "TObjectProperty2"; }
    bool AllEqual(const std::vector<std::unique_ptr<TGeneralProperty>>& properties) override;
    virtual TCloneable* GetObjectValue(int idx) { return ReadValue<TCloneable*>(idx); }
    void SetObjectValue(int idx, TCloneable* v) { WriteValue<TCloneable*>(idx, v); }
};

class TListProperty : public TIntegerProperty {
public:
    std::string GetClassIdentifier() const override { return "TListProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditList | paReadOnly; }
    // The entry at the value, empty when out of range.
    std::string GetValue(int idx) override;
    // Finds s in the list, ignoring case, and writes its position.
    bool SetValue(int idx, const std::string& s) override;
    std::string GetListValue(int i) override;
    void SetStrings(std::vector<std::string> strs) { Strings = std::move(strs); }

    std::vector<std::string> Strings;
};

// Number texts of the property kinds: "12.346" (3 decimals, a point); a
// text read as a number after trimming blanks, with a point.
std::string FormatFixed(double v, int digits);
bool ParseReal(std::string_view s, double& v);
bool ParseInteger(std::string_view s, int32_t& v);

}  // namespace vialtro
