#!/usr/bin/env python3
"""The check of the sources' translations on small trees of its own: what it
finds, and what it must not find."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parent / "check-translations.py"


def group(el, en):
    return ("Group {\r\n  Text {\r\n    Language = 'EL'\r\n    Value = '" + el.replace("'", "''") +
            "'\r\n  }\r\n  Text {\r\n    Language = 'EN'\r\n    Value = '" + en.replace("'", "''") +
            "'\r\n  }\r\n}")


class CheckTranslations(unittest.TestCase):
    def run_on(self, sources, entries=(), exempt=""):
        with tempfile.TemporaryDirectory() as root:
            root = Path(root)
            (root / "resources" / "i18n").mkdir(parents=True)
            (root / "resources" / "i18n" / "i18n.txt").write_bytes(
                ("\ufeff; table\r\n" + "\r\n".join(group(el, en) for el, en in entries) + "\r\nSymbols {\r\n}\r\n")
                .encode("utf-8"))
            (root / "scripts").mkdir()
            (root / "scripts" / "untranslated-literals.txt").write_text(exempt, encoding="utf-8")
            for name, text in sources.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text, encoding="utf-8")
            run = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
            return run.returncode, run.stdout

    def test_a_literal_without_its_entry_is_found_and_one_with_it_is_not(self):
        code, out = self.run_on({"a/x.cpp": 'auto s = TranslateText("Όνομα");\nauto t = TranslateText("Βάση");\n'},
                                [("Όνομα", "Name")])
        self.assertEqual(code, 1)
        self.assertIn('a/x.cpp:2: no English entry for "Βάση"', out)
        self.assertNotIn("Όνομα", out)

    def test_adjacent_literals_are_one_text_and_comments_are_skipped(self):
        code, out = self.run_on({"a/x.cpp": 'f("Πρώτο "\n  "δεύτερο"); // "Σχόλιο"\n/* "Άλλο" */\n'},
                                [("Πρώτο δεύτερο", "First second")])
        self.assertEqual(code, 0, out)

    def test_tests_tools_and_hidden_calls_are_left_out(self):
        code, out = self.run_on({"a/tests/x_test.cpp": 'f("Δοκιμή");\n', "a/tools/t.cpp": 'f("Εργαλείο");\n',
                                 "a/y.cpp": 'w->setObjectName("Όνομα");\nLogLine("Γραμμή " + s);\n'})
        self.assertEqual(code, 0, out)

    def test_symbols_need_no_entry_but_greek_words_do(self):
        code, out = self.run_on({"a/x.cpp": 'f("Δx");\nf("A --> X, ε, L");\nf("Δχ");\nf("Κ1");\n'})
        self.assertNotIn('"Δx"', out)
        self.assertNotIn("ε, L", out)
        self.assertIn('"Δχ"', out)
        self.assertIn('"Κ1"', out)

    def test_an_english_text_that_is_greek_is_found(self):
        code, out = self.run_on({"a/x.cpp": 'f("Α");\n'}, [("Α", "ΑΑ'(ΑΔ)")])
        self.assertEqual(code, 1)
        self.assertIn("is Greek", out)

    def test_qt_lookups_without_a_translator_are_found_and_own_helpers_are_not(self):
        code, out = self.run_on({"a/x.cpp": 'void F::G() { setWindowTitle(tr("x")); }\n',
                                 "a/y.cpp": 'QString tr(const char* t) { return T(t); }\nvoid H() { tr("x"); }\n',
                                 "a/z.cpp": 'auto s = QCoreApplication::translate("c", "x");\n'})
        self.assertIn("a/x.cpp:1: tr() of a QObject", out)
        self.assertIn("a/z.cpp:1: QCoreApplication::translate()", out)
        self.assertNotIn("a/y.cpp", out)

    def test_listed_literals_pass_and_a_stale_listing_is_found(self):
        code, out = self.run_on({"a/x.cpp": 'f("Μπλοκ");\n'},
                                exempt="a/x.cpp\tΜπλοκ\ta block name\na/x.cpp\tΠαλιό\tgone\n")
        self.assertNotIn("no English entry", out)
        self.assertIn('"Παλιό" is not in a/x.cpp any more', out)

    def test_english_shown_as_it_stands_by_a_file_filter_or_a_read_out_is_found(self):
        # (source, found): the words of a filter's description and a read-out's
        # caption need the table; patterns, format names, translated texts and
        # a menu's "(*)" mark do not.
        cases = [
            ('f("Text Files (*.txt)|*.txt|" + FilterCsv);', True),
            ('f("Resource file (*.cfg);;Any file (*)");', True),
            ('ReadOut(*p, P(0, 0), P(9, 9), T("Μ"), "SCALE", 86);', True),
            ('f(T("Αρχεία") + " (*.txt)|*.txt");', False),
            ('f("PDF (*.pdf)"); f("Vialtro (*.qzw *.QZW)"); f("Google Earth KML (*.kml) | *.kml");', False),
            ('AddCommand(tools, "mi_Font", "Font Manager (*)", {});', False),
            ('ReadOut(*p, P(0, 0), P(9, 9), T("Μ"), T("ΚΛΙΜΑΚΑ"), 86); g("SCALE");', False),
        ]
        for source, found in cases:
            with self.subTest(source=source):
                code, out = self.run_on({"a/x.cpp": source + "\n"}, [("Μ", "M"), ("Αρχεία", "Files"),
                                                                    ("ΚΛΙΜΑΚΑ", "SCALE")])
                self.assertEqual(code, 1 if found else 0, out)
        code, out = self.run_on({"a/x.cpp": 'f("Any file (*.*)|*.*");\n'},
                                exempt="a/x.cpp\tAny file (*.*)|*.*\tan English tool\n")
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
