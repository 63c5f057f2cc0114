#pragma once
// TFontManagerForm, the developer window "FontManagerForm" that shows the
// engine's font manager and its three caches as a tree, and the state,
// capacity and profile of the cache or way selected in it, with a preview of
// the glyph images of a selected row or font. It only reads the engine's
// objects. While it is open the three caches compose and discard on a miss
// (a pushed state, popped when it closes), so that no repaint evicts an
// entity the tree points at.
#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace polyra {
class vcTFontManager;
class vcTCache;
class vcTCacheProfile;
class vcTCacheWay;
class vcTControl;
class TPolyraControl;
}  // namespace polyra

namespace vialtro {

class TFontManagerForm : public QDialog {
    Q_OBJECT
public:
    // Shows Manager (the engine application's font manager when null).
    explicit TFontManagerForm(polyra::vcTFontManager* Manager = nullptr, QWidget* Parent = nullptr);
    ~TFontManagerForm() override;

    QTreeWidget* Tree() const { return FTree; }
    // The value label of a field of the cache pages ("LookUp", "OnMiss",
    // "Matching", "Replacement", "UpdateCounters", "CapacityBytes",
    // "CapacityEntities", "Accessed", "Reads", "Writes", "WritesReads",
    // "SizeBytes", "SizeEntities", "HitsReads", "HitLatencyTotal",
    // "HitLatencyMiss").
    QLabel* Field(const QString& Name) const;
    QTableWidget* Grid(const QString& Name) const;
    QProgressBar* Bar(const QString& Name) const;

private:
    void BuildHierarchy();
    void SelectionChanged(QTreeWidgetItem* Item);
    void UpdateCache(const polyra::vcTCache& Cache, const polyra::vcTCacheProfile& Profile);
    void ImportCharacterRow(int X, int Y, const polyra::vcTCacheWay& Row);
    void ImportCharacterFont(const polyra::vcTCacheWay& Font);
    void RenderAlphaMaps();

    struct TCachedObject;
    polyra::vcTFontManager* FManager;
    QTreeWidget* FTree = nullptr;
    polyra::TPolyraControl* FPaintBox = nullptr;
    std::unique_ptr<polyra::vcTControl> FPreview;
    std::vector<std::unique_ptr<TCachedObject>> FCachedObjects;
};

}  // namespace vialtro
