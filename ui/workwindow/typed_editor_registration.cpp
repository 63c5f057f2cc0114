/*
 * Fills the service, hook and combo tables through which the typed editors and work windows reach
 * the dialogs and drawing items. RegisterTypedEditors mostly stores closures, which act later,
 * when an editor asks for a choice or a new item is set up. The colour and picture choosers share
 * one convention: they return true and write their reference argument only after the user accepted
 * a value.
 */
#include "document/prefs.h"
#include "document/project.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_kloth.h"
#include "graphics/drawing_string.h"
#include "ui/workwindow/typed_editor_registration.h"

#include "core/file_filters.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "properties/typed_editor_services.h"
#include "properties/typed_editors.h"
#include "ui/controls/drawing_tables.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/inspector/hatch_form.h"
#include "ui/inspector/kloth_form.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/point_list_form.h"
#include "ui/workwindow/symbol_insertion.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace vialtro {

void RegisterTypedEditors(std::function<QWidget*()> DialogParent)
{
    // Tables that already hold entries are kept, so values loaded earlier are not replaced by the
    // defaults.
    if (DrawingColors.empty())
        InitDrawingColors();
    if (LineWidths.empty())
        InitLineWidths();
    // A screen of 144 dots per inch gives 1.5; with no screen the scale keeps the value it had.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        PropertyDPIScale = screen->logicalDotsPerInch() / 96.0;
    // The function is held by value and asked again at each opening, so a dialog gets the window
    // that is current then, not the one at registration.
    const auto parent = [DialogParent] { return DialogParent ? DialogParent() : nullptr; };
    TTypedEditorServices& s = TypedEditorServices();
    s.LineWidths = []() -> const std::vector<double>& { return LineWidths; };
    s.ScreenFonts = [] {
        std::vector<std::string> names;
        for (const QString& f : QFontDatabase::families())
            names.push_back(f.toStdString());
        return names;
    };
    s.ChooseColor = [parent](uint32_t& rgb) {
        TMyColorDialog dialog(parent());
        // The mask drops the top byte, so 0xFF336699 enters the dialog as 0x336699 and the signed
        // value can't start out negative.
        dialog.Color = static_cast<int32_t>(rgb & 0xFFFFFF);
        // A negative colour counts as no choice even when the dialog was accepted; rgb then stays
        // as the caller passed it.
        if (dialog.exec() != QDialog::Accepted || dialog.Color < 0)
            return false;
        rgb = static_cast<uint32_t>(dialog.Color);
        return true;
    };
    s.ChoosePattern = [parent](TProject* project, const std::string& ns, const std::string& name) {
        return ChoosePatternInDialog(project, ns, name, parent());
    };
    s.EditKloth = [parent](TDrawingKloth& item) { return EditKlothInDialog(item, parent()); };
    // The item's own hook opens the same dialog as the service above; change both together to keep
    // the two ways in alike.
    TDrawingKloth::EditParameters = [parent](TDrawingKloth& item) { return EditKlothInDialog(item, parent()); };
    s.ChooseImageFile = [parent](std::string& fileName) {
        QFileDialog dialog(parent());
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(QtNameFilters(FilterImages));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        fileName = dialog.selectedFiles().front().toStdString();
        return true;
    };
    RegisterPointListWindow(parent);
    RegisterSymbolInsertion(parent);
    // A new parabola is a clothoid item made cubic, of the project's
    // parabola type; a new text says so.
    WorkWindowHooks().SetUpNewItem = [](TCommonForm& form, TGrxItem& item, TNewItemSetUp what) {
        if (what == TNewItemSetUp::Cubic) {
            if (auto* kloth = dynamic_cast<TDrawingKloth*>(&item)) {
                kloth->Cubic = true;
                // Without a project or its preferences the accuracy falls back to type 0.
                kloth->SetCubicAccuracy(form.Project && form.Project->Prefs ? form.Project->Prefs->DefaultParabolaType
                                                                            : 0);
            }
        } else if (auto* text = dynamic_cast<TDrawingString*>(&item)) {
            text->SetText(TranslateText("Νέο κείμενο"));
        }
    };
    // A new picture of the drawing: size 5, then the file, which in the
    // plan may place it by its world file.
    WorkWindowHooks().LoadDrawingImage = [](TCommonForm&, TGrxItem& item, const std::string& fileName) {
        auto* image = dynamic_cast<TDrawingImage*>(&item);
        if (!image)
            return TImageLoad::Failed;
        image->SetSize(5);
        image->LoadImage(fileName);
        // Failure is tested before GeolocationUsed, so a picture that didn't load is never
        // reported as placed.
        if (image->LoadImageFailed)
            return TImageLoad::Failed;
        return image->GeolocationUsed ? TImageLoad::Geolocated : TImageLoad::Loaded;
    };
    WorkWindowHooks().SetImageOpacity = [](TGrxItem& item, double opacity) {
        if (auto* image = dynamic_cast<TDrawingImage*>(&item))
            image->SetAlpha(opacity);
    };
    TStyleComboClasses& combos = StyleComboClasses();
    combos.Color = PropertyClassOf<TColorProperty>();
    combos.LineType = PropertyClassOf<TLineTypeProperty>();
    combos.LineWidth = PropertyClassOf<TLineWidthProperty>();
    combos.Layer = PropertyClassOf<TDrawingLayerProperty>();
}

}  // namespace vialtro
