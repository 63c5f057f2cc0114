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
// interface's language as written in the machine's territory when there is
// such a form, else as written in the language's own territory (English in
// Europe's). The machine's until the translation table is loaded.
QLocale InterfaceLocale();
// Makes InterfaceLocale() the program's default locale, the one Qt's own
// windows write dates, numbers and file-type names in (a file dialog's list,
// the units of the page set-up). What the program reads and writes in its
// files keeps its own fixed forms; the machine's locale stays what it is.
void UseInterfaceLocale();

}  // namespace vialtro
