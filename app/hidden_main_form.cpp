#include "app/hidden_main_form.h"

namespace vialtro {

THiddenMainForm::THiddenMainForm()
{
    setObjectName("HiddenMainForm");
    setWindowTitle("MainForm");
}

}  // namespace vialtro
