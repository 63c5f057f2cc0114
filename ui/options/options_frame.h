#pragma once
// TOptionsFrame: one page of an option dialog. A page copies the settings
// into its controls (WriteToFrame) when the dialog is filled and the controls
// back into the settings (ReadFromFrame) when the user confirms; the dialog
// calls the operations in the order told in options_form.h.
//
// TOptionsEmptyNodeFrame: the page of a tree node that only groups others.
#include <string>

#include <QFrame>

class QAbstractButton;

namespace vialtro {

class TOptionsForm;

class TOptionsFrame : public QFrame {
    Q_OBJECT
public:
    // Owner is the dialog the page belongs to; the dialog places the page.
    explicit TOptionsFrame(TOptionsForm* Owner);

    // The caption under which the page was added; it names the page in
    // section paths.
    std::string Identifier;

    // The line shown above the page.
    virtual std::string GetFrameDescription() const = 0;
    // Controls into settings.
    virtual void ReadFromFrame() = 0;
    // Settings into controls.
    virtual void WriteToFrame() = 0;
    // Enables and disables controls from the controls' own values.
    virtual void UpdateFrameControlState() {}
    // Runs after every page was read, when the user confirmed.
    virtual void OnCommit() {}
    // Runs once after the whole page tree exists.
    virtual void Initialize() {}
    // Runs before the dialog is freed.
    virtual void Finalize() {}
    // The first control whose text ReadFromFrame could not read (a number
    // box holding no number), brought into view on the page; null when
    // every value reads. The dialog asks every page before it commits any.
    virtual QWidget* FindInvalidControl() { return nullptr; }
    // What is wrong with the control FindInvalidControl gave; empty for a
    // box that holds no number.
    virtual std::string InvalidControlMessage(QWidget* /*Bad*/) const { return {}; }
    // Selects a part of the page from the rest of a section path.
    virtual void SetActiveSection(std::string /*Identifiers*/) {}
    // The identifier of the selected part of the page.
    virtual std::string GetActiveSection() const { return {}; }

    TOptionsForm* OwnerForm() const { return FOwner; }
    // The class name without its namespace, as the page's name is made of.
    std::string FrameClassName() const;

private:
    TOptionsForm* FOwner;
};

class TOptionsEmptyNodeFrame : public TOptionsFrame {
    Q_OBJECT
public:
    using TOptionsFrame::TOptionsFrame;
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override {}
    void WriteToFrame() override {}
};

// Sets a check box or radio button without running its handlers, so that
// writing a value into a page does not act as a user's click.
void SetCheckedQuiet(QAbstractButton* Button, bool Value);

// Section identifiers and captions match when they differ only in the case of
// the letters A to Z.
bool SameSectionIdentifier(const std::string& A, const std::string& B);
// The part of Path before its first "." (blanks trimmed), removed from Path
// with the "."; the whole Path trimmed, Path emptied, when it has no ".".
std::string NextSectionIdentifier(std::string& Path);

}  // namespace vialtro
