#!/usr/bin/env python3
"""The check of the kept references on small trees of its own: what it finds,
and what it must not find."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parent / "check-references.py"

# A model base, an item with a part it owns, a window base and an interface
# an item implements.
BASE = {
    "document/cloneable.h": "class TCloneable {\npublic:\n    TCloneable* Owner = nullptr;\n};\n",
    "road/road.h": ("#include <memory>\n#include <vector>\nclass ILseDiagrams { public: virtual ~ILseDiagrams(); };\n"
                    "class TStation;\nclass TLayer {};\n"
                    "class TRoad : public TCloneable, public ILseDiagrams {\npublic:\n"
                    "    std::vector<std::unique_ptr<TStation>> Stations;\n"
                    "    std::vector<std::unique_ptr<TLayer>> Layers;\n};\n"
                    "class TStation : public TCloneable {\npublic:\n    TRoad* Road = nullptr;\n};\n"),
    "ui/form.h": "class TForm : public QWidget {\npublic:\n    std::function<void()> OnPaint;\n};\n",
}
OWNER_LINE = "TCloneable::Owner | the owner | the holder's owner\n"


class CheckReferences(unittest.TestCase):
    def run_on(self, sources, listed=OWNER_LINE):
        with tempfile.TemporaryDirectory() as root:
            root = Path(root)
            (root / "scripts").mkdir()
            (root / "scripts" / "kept-references.txt").write_text(listed, encoding="utf-8")
            for name, text in {**BASE, **sources}.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text, encoding="utf-8")
            run = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
            return run.returncode, run.stdout

    def run_on_dialog(self, member, source="", listed=OWNER_LINE):
        """A dialog made with new, with one member and more of its code."""
        return self.run_on({"ui/dialog.h": "class TDialog : public QDialog {\n    " + member + "\n};\n",
                            "ui/dialog.cpp": "void Show() { auto* d = new TDialog(); }\n" + source}, listed)

    def test_an_unlisted_plain_reference_to_an_item_fails_and_says_what_to_do(self):
        # Each row: a window's member that keeps an item it does not own.
        rows = [
            ("TRoad* Road = nullptr;", "TDialog::Road"),
            ("TRoad *A, *B;", "TDialog::B"),
            ("const TRoad& Shown;", "TDialog::Shown"),
            ("std::vector<TStation*> Stations;", "TDialog::Stations"),
            ("std::map<int, const TRoad*> ById;", "TDialog::ById"),
            ("ILseDiagrams* Diagrams = nullptr;  // an interface an item implements", "TDialog::Diagrams"),
            ("static TRoad* Last;", "TDialog::Last"),
            ("TLayer* Layer = nullptr;  // a part an item owns", "TDialog::Layer"),
        ]
        for member, key in rows:
            with self.subTest(member=member):
                code, out = self.run_on_dialog(member)
                self.assertEqual(code, 1, out)
                self.assertIn("ui/dialog.h:2: " + key + " keeps", out)
                self.assertIn("does not name it", out)
                self.assertIn("QPointer", out)
                self.assertIn("scripts/kept-references.txt", out)

    def test_a_listed_reference_passes_and_a_line_that_names_nothing_fails(self):
        member = "TRoad* Road = nullptr;"
        code, out = self.run_on_dialog(member, listed=OWNER_LINE + "TDialog::Road | its deletion | looked up again\n")
        self.assertEqual((code, out), (0, ""))
        code, out = self.run_on_dialog(member, listed=OWNER_LINE + "TDialog::Road | a | b\nTDialog::Gone | a | b\n")
        self.assertEqual(code, 1)
        self.assertIn("kept-references.txt:3: TDialog::Gone is listed but the sources keep no such reference", out)
        code, out = self.run_on_dialog(member, listed=OWNER_LINE + "TDialog::Road | only what ends it\n")
        self.assertEqual(code, 1)
        self.assertIn("three fields", out)

    def test_what_the_holder_owns_or_what_tells_it_is_no_kept_reference(self):
        rows = {
            "a QPointer": ("QPointer<TForm> Form;", ""),
            "a unique_ptr": ("std::unique_ptr<TRoad> Copy;", ""),
            "the views' registry": ("TViewItemRef Current;", ""),
            "a signature": ("std::function<void(TRoad&, std::vector<TStation*>)> OnRoad;", ""),
            "a Qt child it makes": ("TForm* Child = nullptr;", "TDialog::TDialog() { Child = new TForm(this); }\n"),
            "what it deletes": ("TRoad* Scratch = nullptr;", "TDialog::~TDialog() { delete Scratch; }\n"),
            "a function": ("TRoad* CurrentRoad() const;", ""),
            "an inline function": ("TRoad* CurrentRoad() const { return nullptr; }", ""),
        }
        for name, (member, source) in rows.items():
            with self.subTest(name):
                code, out = self.run_on_dialog(member, source)
                self.assertEqual((code, out), (0, ""))

    def test_a_back_pointer_to_the_owner_a_value_of_one_call_and_a_modal_dialog_are_no_kept_reference(self):
        # TStation::Road points to the road that owns the station (BASE);
        # a calculation's struct and a dialog made only on the stack live
        # within one call.
        code, out = self.run_on({
            "road/calc.h": "struct TCalc {\n    TRoad& Road;\n};\n",
            "ui/modal.h": "class TModal : public QDialog {\n    TRoad* Road = nullptr;\n};\n",
            "ui/modal.cpp": "void Ask(TRoad& r) { TModal d(nullptr); d.exec(); }\n",
        })
        self.assertEqual((code, out), (0, ""))

    def test_a_lambda_that_captures_a_window_in_another_objects_member_is_found(self):
        found = {
            "a view it does not own": ("void TDialog::Bind(TForm* view) {\n    view->OnPaint = [this] { update(); };\n}\n",
                                       "TDialog->view->OnPaint"),
            "a member it was given": ("void TDialog::Bind() {\n    Given->OnPaint = [&] { update(); };\n}\n",
                                      "TDialog->Given->OnPaint"),
        }
        for name, (source, key) in found.items():
            with self.subTest(name):
                code, out = self.run_on_dialog("QPointer<TForm> Given;", source)
                self.assertEqual(code, 1, out)
                self.assertIn(key + " stores a lambda that captures the TDialog", out)
        not_found = {
            "its own child": "void TDialog::Make() {\n    auto* c = new TForm(this);\n    c->OnPaint = [this] { update(); };\n}\n",
            "a member it owns": "void TDialog::Make() {\n    Own.OnPaint = [this] { update(); };\n}\n",
            "an object of the call": "void TDialog::Make() {\n    TForm f;\n    f.OnPaint = [this] { update(); };\n}\n",
            "a capture without this": "void TDialog::Make(TForm* v) {\n    v->OnPaint = [v] { v->update(); };\n}\n",
        }
        for name, source in not_found.items():
            with self.subTest(name):
                code, out = self.run_on_dialog("TForm Own;", source)
                self.assertEqual((code, out), (0, ""))

    def test_tests_and_comments_are_not_read(self):
        code, out = self.run_on({
            "ui/tests/dialog_test.cpp": "class TFake : public QDialog {\n    TRoad* Road;\n};\n",
            "ui/note.h": "// class TOld : public QDialog { TRoad* Road; };\n/* struct TX : TCloneable { TRoad* R; }; */\n",
        })
        self.assertEqual((code, out), (0, ""))

    def test_a_reference_in_a_form_the_members_do_not_show_is_found(self):
        # Each row: a member, and what else the tree says of it.
        rows = [
            ("QWidget* Shown = nullptr;  // a window held as a Qt widget", "", "", "TDialog::Shown"),
            ("QObject* Watched = nullptr;", "", "", "TDialog::Watched"),
            ("TRoadPtr Current;", "using TRoadPtr = TRoad*;\n", "", "TDialog::Current"),
            ("void* Data = nullptr;", "", "void TDialog::Use() { static_cast<TRoad*>(Data)->Draw(); }\n", "TDialog::Data"),
            ("std::unique_ptr<TRoad, TKeep> Borrowed;", "struct TKeep {\n    void operator()(TRoad*) const {}\n};\n", "",
             "TDialog::Borrowed"),
            # An owner that does not own: the section's code makes sections
            # (its copies), not the one it points to.
            ("TRoad* Made = nullptr;", "", "void TDialog::Make()\n{\n    Made = new TRoad();\n    Project.Add(Made);\n}\n",
             "TDialog::Made"),
        ]
        for member, header, source, key in rows:
            with self.subTest(member=member):
                code, out = self.run_on({"ui/dialog.h": header + "class TDialog : public QDialog {\n    " + member + "\n};\n",
                                         "ui/dialog.cpp": "void Show() { auto* d = new TDialog(); }\n" + source})
                self.assertEqual(code, 1, out)
                self.assertIn(key + " keeps", out)
        # A section that points to another section it does not own.
        code, out = self.run_on({"sections/section.h": (
            "class TSection : public TCloneable {\npublic:\n    TSection* Composite = nullptr;\n"
            "    std::unique_ptr<TCloneable> NewClone() const;\n};\n"),
            "sections/section.cpp": "std::unique_ptr<TCloneable> TSection::NewClone() const\n{\n"
                                    "    auto copy = std::make_unique<TSection>();\n    return copy;\n}\n"})
        self.assertEqual(code, 1, out)
        self.assertIn("TSection::Composite keeps", out)
        # A dialog kept in a function's static object outlives the call.
        code, out = self.run_on({"ui/modal.h": "class TModal : public QDialog {\n    TRoad* Road = nullptr;\n};\n",
                                 "ui/modal.cpp": "void Ask(TRoad& r) { static TModal d(nullptr); d.exec(); }\n"})
        self.assertEqual(code, 1, out)
        self.assertIn("TModal::Road keeps", out)

    def test_a_pointer_kept_outside_a_class_is_found(self):
        rows = {
            "a file's own": ("TRoad* LastRoad = nullptr;\n", "ui/dialog.cpp::LastRoad", "a file's own variable"),
            "a function's static": ("TRoad*& Last()\n{\n    static TRoad* road = nullptr;\n    return road;\n}\n",
                                    "ui/dialog.cpp::road", "a function's static variable"),
        }
        for row, (source, key, said) in rows.items():
            with self.subTest(row=row):
                code, out = self.run_on({"ui/dialog.cpp": source})
                self.assertEqual(code, 1, out)
                self.assertIn(key + " keeps", out)
                self.assertIn(said, out)
        # A local of one call, and a pointer to what is no item.
        code, out = self.run_on({"ui/dialog.cpp": "int* Counter = nullptr;\nvoid F()\n{\n    TRoad* road = Find();\n}\n"})
        self.assertEqual((code, out), (0, ""))

    def test_a_function_that_keeps_the_window_handed_to_another_object_is_found(self):
        rows = {
            "a capture by a name of its own": ("view->OnPaint = [self = this] { self->update(); };", "TDialog->view->OnPaint"),
            "a capture of an item": ("view->OnPaint = [road] { road->Draw(); };", "TDialog->view->OnPaint"),
            "a setter": ("view->SetOnPaint([this] { update(); });", "TDialog->view->SetOnPaint"),
            "a bind": ("view->OnPaint = std::bind(&TDialog::Paint, this);", "TDialog->view->OnPaint"),
            "a connection without a context": ("connect(view, &TForm::changed, [this] { update(); });",
                                               "TDialog->connect(view.changed)"),
        }
        for row, (line, key) in rows.items():
            with self.subTest(row=row):
                source = "void TDialog::Bind(TForm* view, TRoad* road)\n{\n    " + line + "\n}\n"
                code, out = self.run_on_dialog("TForm Own;", source)
                self.assertEqual(code, 1, out)
                self.assertIn(key + " ", out)
        not_found = {
            "a connection with the window as its context": "connect(view, &TForm::changed, this, [this] { update(); });",
            "a connection of its own signal": "connect(this, &TDialog::changed, [this] { update(); });",
            "a capture of a number": "view->OnPaint = [count] { Log(count); };",
            "a call that only uses the function": "view->Visit([this](TRoad& r) { Draw(r); });",
            "a setter of a member it owns": "Own.SetOnPaint([this] { update(); });",
        }
        for row, line in not_found.items():
            with self.subTest(row=row):
                source = "void TDialog::Bind(TForm* view, int count)\n{\n    " + line + "\n}\n"
                code, out = self.run_on_dialog("TForm Own;", source)
                self.assertEqual((code, out), (0, ""))

    def test_a_deleter_that_deletes_and_a_qt_child_made_by_a_helper_own_their_pointee(self):
        rows = {
            "a deleter that deletes": ("std::unique_ptr<TRoad, TFree> Copy;",
                                       "struct TFree {\n    void operator()(TRoad* r) const { delete r; }\n};\n", ""),
            "a Qt child made by a helper": ("QWidget* Page = nullptr;", "",
                                            "TDialog::TDialog() { Page = AddPage(this, 1); }\n"),
            "a Qt child made with its parent": ("QWidget* Page = nullptr;", "",
                                                "TDialog::TDialog() { Page = new QWidget(this); }\n"),
            "a void* only compared": ("const void* Last = nullptr;", "",
                                      "bool TDialog::Same(const TRoad* r) const { return r == Last; }\n"),
            "a page made by a helper and handed to a tab": (
                "QWidget* Page = nullptr;", "",
                "TDialog::TDialog() { Page = Named(new QWidget, \"p\"); Tabs->addTab(Page, \"p\"); }\n"),
        }
        for row, (member, header, source) in rows.items():
            with self.subTest(row=row):
                code, out = self.run_on({"ui/dialog.h": header + "class TDialog : public QDialog {\n    " + member + "\n};\n",
                                         "ui/dialog.cpp": "void Show() { auto* d = new TDialog(); }\n" + source})
                self.assertEqual((code, out), (0, ""))


if __name__ == "__main__":
    unittest.main()
