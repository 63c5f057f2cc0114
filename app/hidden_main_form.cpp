/*
 * Sets the form's object name and title before TranslateForm receives it.
 */
#include "app/hidden_main_form.h"

#include "ui/form_translation.h"

namespace vialtro {

THiddenMainForm::THiddenMainForm()
{
    setObjectName("HiddenMainForm");
    setWindowTitle("MainForm");
    TranslateForm(this);
}

}  // namespace vialtro
