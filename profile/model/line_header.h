#pragma once
// TLineHeader: the style of one drawn line of a profile together with the
// style of the band row (the axis) that prints its values under the
// drawing. It has one stream form, kept inside every record that embeds a
// style, and one text form for the user's print defaults in an ini file.
// TLineAxesList: a list of styles searched by code.
#include "document/cloneable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TStream;
class TMyIniFile;

class TLineHeader : public TCloneable {
public:
    explicit TLineHeader(TCloneable* aOwner = nullptr) : TCloneable(aOwner) {}

    // Every stored field but Height (the print job computes it again).
    void CopyTo(TLineHeader& cln) const;

    // One record. A missing record changes nothing; a shorter record (an
    // older file) leaves the fields beyond its end as they are.
    void LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;
    // The keys of one section; a missing or unreadable key keeps the field.
    void SaveToIni(TMyIniFile& Ini, std::string_view Section) const;
    void LoadFromIni(const TMyIniFile& Ini, std::string_view Section);

    int32_t code = -1;
    bool Visible = true;
    std::string Layer;
    std::string Name;
    int32_t Color = 43008;  // packed 24-bit RGB, red in bits 16-23
    int32_t LWidth = 10;
    int32_t LType = 1;
    double LTypeFactor = 1.0;
    bool PrintAxis = true;
    bool PrintLine = true;
    std::string AxisName;
    int32_t AxisColor = 16777215;
    std::string AxisLayer;
    std::string AxisFont = "Arial";
    double AxisFontSize = 0.15;  // cm on paper
    int32_t AxisOrder = 1000;
    int32_t AxisDecs = 2;
    double AxisH = -98765.0;
    double Height = 0.02;
    bool Horizontal = true;

protected:
    // A new header under aOwner, or under this header's owner when none.
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

// 0 when the two AxisOrder are equal, -1 when A's is smaller, else 1.
int CompareAxisOrder(const TLineHeader& A, const TLineHeader& B);

// The styles of a print job or dialog, owned.
class TLineAxesList {
public:
    size_t Count() const { return FItems.size(); }
    TLineHeader* GetItem(int64_t i) const { return FItems[static_cast<size_t>(i)].get(); }
    void SetItem(int64_t i, std::unique_ptr<TLineHeader> item) { FItems[static_cast<size_t>(i)] = std::move(item); }
    TLineHeader* Add(std::unique_ptr<TLineHeader> item);
    void Clear() { FItems.clear(); }
    // The first style with this code, nothing when none.
    TLineHeader* ByCode(int aCode) const;
    // Ascending AxisOrder; equal orders keep their places.
    void SortByAxisOrder();

private:
    std::vector<std::unique_ptr<TLineHeader>> FItems;
};

}  // namespace vialtro
