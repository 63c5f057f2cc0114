#pragma once
// Translation of a whole form when it is created: every text of the form and
// of its named components is looked up under a key made of the form's name,
// the component's name and the property, as "PlanForm.Caption",
// "PlanForm.BtnOk.Caption", "PlanForm.BtnOk.Hint", "PlanForm.Edit.Text",
// "PlanForm.Kind.Items.Strings.[0]" or "PlanForm.Grid.Columns.[2].Caption".
// A form's title, a button's, label's, group's, menu's or action's text is its
// "Caption", an edit's text its "Text", a tool tip its "Hint". A key missing
// under the form is looked up under the form's base class ("CommonForm..."
// for a form derived from TCommonForm). Tool buttons that show an action are
// left to the action; windows inside the form are forms of their own.
#include <QLocale>

class QObject;

namespace vialtro {

void TranslateForm(QObject* form);

// The locale dates and day names are written in: the machine's own when it
// speaks the interface's language (its regional forms kept), otherwise the
// interface language's, without touching the machine-wide one. The
// machine's until the translation table is loaded.
QLocale InterfaceLocale();

}  // namespace vialtro
