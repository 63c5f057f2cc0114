/*
 * Replaces the texts of a form and its children with their translations, in place, and chooses the
 * locale that suits the interface language. TranslateForm sets up one TFormWalk per call,
 * translates the form under an empty path and then descends through the children, where a named
 * object supplies its own path. Each text read goes with its key suffix to TranslateFormText and
 * the answer is written back to the same property or item, so the text on show is the input of the
 * lookup. Until the translation table is loaded, TranslateForm changes nothing and InterfaceLocale
 * returns a default-constructed QLocale.
 */
#include "ui/form_translation.h"

#include "core/translate.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <utility>

namespace vialtro {

namespace {

// Serves a single TranslateForm call: both keys are set before the walk and stay fixed, while
// Visited grows with it. Its raw pointers therefore need to be valid only for the length of that
// call.
struct TFormWalk {
    std::string FormKey;
    std::string ParentKey;
    std::set<const QObject*> Visited;

    // The translation of a text under the suffix, finished.
    QString Translate(const std::string& suffix, const QString& value) const
    {
        return QString::fromStdString(TranslateFormText(FormKey, ParentKey, suffix, value.toStdString()));
    }

    static std::string Suffix(const std::string& path, const char* property)
    {
        // Path "BtnOk" with "Hint" gives ".BtnOk.Hint"; the empty path of the form itself gives
        // ".Caption", without a doubled dot.
        return path.empty() ? "." + std::string(property) : "." + path + "." + property;
    }

    // The name under which a Qt text property is known in the keys, or
    // nullptr for properties that are not translated.
    static const char* KeyName(const QObject* o, const char* property)
    {
        const std::string p = property;
        if (p == "toolTip")
            return "Hint";
        // Every QWidget has a windowTitle, but inside a form only a dock widget puts it on show.
        if (p == "windowTitle") {
            auto* w = qobject_cast<const QWidget*>(o);
            return (w && (w->isWindow() || qobject_cast<const QDockWidget*>(o))) ? "Caption" : nullptr;
        }
        if (p == "title")
            return (qobject_cast<const QGroupBox*>(o) || qobject_cast<const QMenu*>(o)) ? "Caption" : nullptr;
        if (p == "text") {
            if (qobject_cast<const QLineEdit*>(o))
                return "Text";
            if (qobject_cast<const QAbstractButton*>(o) || qobject_cast<const QLabel*>(o) ||
                qobject_cast<const QAction*>(o))
                return "Caption";
        }
        // A "text" property of a class not listed above ends here too, so its contents stay as
        // they are.
        return nullptr;
    }

    void StringList(const std::string& path, int count, const std::function<QString(int)>& get,
                    const std::function<void(int, const QString&)>& set) const
    {
        for (int i = 0; i < count; ++i) {
            std::string suffix = "." + path + ".Items.Strings.[" + std::to_string(i) + "]";
            set(i, Translate(suffix, get(i)));
        }
    }

    void Columns(const std::string& path, int count, const std::function<QString(int)>& get,
                 const std::function<void(int, const QString&)>& set) const
    {
        for (int i = 0; i < count; ++i) {
            QString value = get(i);
            // This also protects the setter: a table column without a header item reads as empty,
            // and the setter would dereference that missing item.
            if (value.isEmpty())
                continue;
            set(i, Translate("." + path + ".Columns.[" + std::to_string(i) + "].Caption", value));
        }
    }

    void Object(QObject* o, const std::string& path)
    {
        // A second pass over the same object would hand its already translated text to the lookup
        // as if it were the source text.
        if (!Visited.insert(o).second)
            return;
        if (auto* tool = qobject_cast<QToolButton*>(o); tool && tool->defaultAction())
            return;  // the action holds the texts

        // The count includes inherited properties, so a tool tip declared in QWidget is found on
        // every widget class.
        const QMetaObject* meta = o->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            QMetaProperty property = meta->property(i);
            if (property.metaType().id() != QMetaType::QString || !property.isWritable())
                continue;
            const char* key = KeyName(o, property.name());
            if (!key)
                continue;
            QString value = property.read(o).toString();
            if (value.isEmpty())
                continue;
            property.write(o, Translate(Suffix(path, key), value));
        }

        if (path.empty())
            return;  // the form itself: its components follow
        if (auto* combo = qobject_cast<QComboBox*>(o)) {
            StringList(path, combo->count(), [&](int i) { return combo->itemText(i); },
                       [&](int i, const QString& s) { combo->setItemText(i, s); });
        } else if (auto* list = qobject_cast<QListWidget*>(o)) {
            StringList(path, list->count(), [&](int i) { return list->item(i)->text(); },
                       [&](int i, const QString& s) { list->item(i)->setText(s); });
        } else if (auto* tabs = qobject_cast<QTabWidget*>(o)) {
            // A named page carries its tab's caption, as a tab sheet does.
            for (int i = 0; i < tabs->count(); ++i) {
                QWidget* page = tabs->widget(i);
                // A named page is keyed without the tab widget's name: page "General" gives
                // ".General.Caption", while an unnamed third page of "Pages" gives
                // ".Pages.Tabs.[2].Caption".
                std::string suffix = page && !page->objectName().isEmpty()
                                         ? "." + page->objectName().toStdString() + ".Caption"
                                         : "." + path + ".Tabs.[" + std::to_string(i) + "].Caption";
                tabs->setTabText(i, Translate(suffix, tabs->tabText(i)));
            }
        } else if (auto* table = qobject_cast<QTableWidget*>(o)) {
            Columns(path, table->columnCount(),
                    [&](int i) { return table->horizontalHeaderItem(i) ? table->horizontalHeaderItem(i)->text() : QString(); },
                    [&](int i, const QString& s) { table->horizontalHeaderItem(i)->setText(s); });
        } else if (auto* tree = qobject_cast<QTreeWidget*>(o)) {
            QTreeWidgetItem* header = tree->headerItem();
            Columns(path, tree->columnCount(), [&](int i) { return header->text(i); },
                    [&](int i, const QString& s) { header->setText(i, s); });
        }
    }

    // The named objects inside the form, each translated under its own name;
    // a window inside the form is a form of its own.
    void Components(QObject* parent)
    {
        for (QObject* child : parent->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            // A menu counts as a window in Qt, hence the exception; without it no menu title would
            // be translated. Any other window is skipped together with everything below it.
            if (w && w->isWindow() && !qobject_cast<QMenu*>(child))
                continue;
            if (!child->objectName().isEmpty())
                Object(child, child->objectName().toStdString());
            // The descent goes on through unnamed objects, which often only hold others. Paths do
            // not nest: a button is keyed by its own name, however deep it lies.
            Components(child);
        }
    }
};

// The key of a form's base class when that class is the program's own.
std::string ParentKeyOf(const QObject* form)
{
    const QMetaObject* super = form->metaObject()->superClass();
    if (!super)
        return {};
    // For a form derived from vialtro::TCommonForm the class name is "vialtro::TCommonForm" and
    // the result "CommonForm". The namespace has to go first, since both the test for 'Q' and the
    // dropped first letter look at the start of the bare name.
    std::string name = super->className();
    if (size_t colon = name.rfind("::"); colon != std::string::npos)
        name.erase(0, colon + 2);
    if (name.empty() || name[0] == 'Q')
        return {};  // one of the platform's own classes
    return name.substr(1);
}

}  // namespace

void TranslateForm(QObject* form)
{
    if (!form || !TranslationsLoaded())
        return;
    TFormWalk walk;
    // Both keys must be in place before Object runs, because every lookup reads them.
    walk.FormKey = FormKeyOfName(form->objectName().toStdString());
    walk.ParentKey = ParentKeyOf(form);
    walk.Object(form, "");
    walk.Components(form);
}

QLocale InterfaceLocale()
{
    // Each language with the territory it is written in where the machine's
    // is not one of its own: English as in Europe (metric, the day before
    // the month, a 24-hour clock), not as in the United States.
    static constexpr std::pair<QLocale::Language, QLocale::Territory> Languages[TranslationLanguageCount] = {
        {QLocale::Greek, QLocale::Greece},
        {QLocale::English, QLocale::Europe},
        {QLocale::French, QLocale::France},
        {QLocale::Croatian, QLocale::Croatia}};
    // The index picks a row of Languages, so the rows must keep the order in which
    // CurrentLanguageIndex counts.
    const int index = CurrentLanguageIndex();
    if (!TranslationsLoaded() || index < 0 || index >= TranslationLanguageCount)
        return {};
    const auto [language, home] = Languages[index];
    const QLocale machine;
    if (machine.language() == language)
        return machine;
    if (machine.territory() != QLocale::AnyTerritory) {
        const QLocale regional(language, machine.territory());
        // QLocale falls back to another locale when it has no data for a pair, so the result is
        // compared with the request. French with Canada is kept; Croatian with Canada fails the
        // test and ends as Croatian with Croatia.
        if (regional.language() == language && regional.territory() == machine.territory())
            return regional;
    }
    return QLocale(language, home);
}

void UseInterfaceLocale() { QLocale::setDefault(InterfaceLocale()); }

}  // namespace vialtro
