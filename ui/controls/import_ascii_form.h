#pragma once
// The dialog through which the program reads columns of values from a plain
// text file: a preview of the file split into columns, the encoding, the
// separators, the first and last line, and which file column feeds which of
// the caller's fields; then the file handed over line by line through
// ImportBegin, ImportLine and ImportEnd.
#include "ui/controls/delimited_text.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace vialtro {

using TMandatorySet = std::set<uint8_t>;

class TImportASCIIForm : public QDialog {
    Q_OBJECT
public:
    // The result of the simplify button (the caller's own follow-up).
    static constexpr int SimplifyResult = 11;

    explicit TImportASCIIForm(QWidget* Parent = nullptr);
    ~TImportASCIIForm() override;

    QTableWidget* StringGrid1;
    QPushButton *OKButton, *CancelButton, *btnSimplify;
    QLabel* Label1;
    QMenu* FieldMenu;
    QRadioButton *radAscii, *radUtf8;
    QCheckBox *chkSpace, *chkTab, *chksemi, *chkOther, *MergeDelimitersChk, *chkInverseXY;
    QLineEdit *EditOther, *edStartLine, *edStopLine;

    std::vector<std::string> ColNames;
    TASciiDelimiters Delimiters;
    TMandatorySet MandatoryFields;
    int32_t MenuTag = -1;
    bool GuessColIndeces = false;
    int32_t FromLine = 1, ToLine = 0;
    std::string FileName;
    bool WritingToForm = false;
    std::vector<int32_t> ColIndex, ColIndexDef;
    std::vector<std::string> Column;  // the current line's value of each file column
    int32_t LastColumn = 0;
    int32_t Count = 0;

    void PrepareImportForm(bool aImporting, const std::string& aFileName, const std::string& aCaption,
                           const std::vector<std::string>& aColNames, const TMandatorySet& Mandatory);
    // Copies the remembered separator options into the controls and previews.
    void ReadOptions();
    void RefreshPreview();
    // Field Field is fed by grid column GridColumn (1..); titles rewritten.
    void PickField(int32_t GridColumn, int32_t Field);
    void UpdateOkButton();

    void ImportBegin();
    bool ImportLine();
    void ImportEnd();
    // The share of the file read by ImportLine so far, 0 to 1.
    double ImportFraction() const;
    // The file's line number of the current line.
    int64_t ImportLineNumber() const;
    // The value of field K on the current line; Present false when unmapped.
    std::string FieldValue(size_t K, bool& Present) const;

protected:
    void showEvent(QShowEvent* E) override;
    bool eventFilter(QObject* Watched, QEvent* E) override;

private:
    void ReadControls();
    std::vector<std::string> SplitLine(const std::string& Line, size_t MaxFields) const;
    void WriteTitles();
    std::unique_ptr<TDelimitedTextFile> Reader;
    int32_t FPreviewColumns = 1;
};

}  // namespace vialtro
