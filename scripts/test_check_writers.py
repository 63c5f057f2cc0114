#!/usr/bin/env python3
"""The check of the writer routes on small trees of its own: a writer
defined in a header, and a writer fed by its caller followed up its calls to
the question."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parent / "check-writers.py"

# The question's wrappers, each asking, and a writer of the name its caller
# gives.
ASKING = "QString Ask() { return AskFileToWrite(nullptr); }\n"
BASE = {
    "ui/workwindow/common_form.cpp": ASKING,
    "app/file_dialogs.cpp": ASKING,
    "ui/dialogs/shared_dialogs.cpp": ASKING,
    "plan/ui/oriz_form_print.cpp": ASKING,
    "view3d/video/ui/video_form_client.cpp": ASKING,
    "core/text_file.h": "#pragma once\n#include <string>\nvoid WriteText(const std::string& FileName, const std::string& Text);\n",
    "core/text_file.cpp": ('#include "core/text_file.h"\n#include <fstream>\n'
                           "void WriteText(const std::string& FileName, const std::string& Text)\n{\n"
                           "    std::ofstream out(FileName);\n    out << Text;\n}\n"),
}
FED = "core/text_file.cpp | WriteText | writer | the commands' text files\n"


class CheckWriters(unittest.TestCase):
    def run_on(self, sources, listed=""):
        with tempfile.TemporaryDirectory() as root:
            root = Path(root)
            (root / "scripts").mkdir()
            (root / "scripts" / "writer-routes.txt").write_text(FED + listed, encoding="utf-8")
            for name, text in {**BASE, **sources}.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text, encoding="utf-8")
            run = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
            return run.returncode, run.stdout

    def test_the_base_tree_passes(self):
        self.assertEqual(self.run_on({}), (0, ""))

    def test_a_writer_defined_in_a_header_is_found_by_its_class_and_function(self):
        rows = {
            "an inline member": ("class TDump {\npublic:\n    void Write(const std::string& Name) const\n    {\n"
                                 "        std::ofstream out(Name);\n    }\n};\n", "TDump::Write"),
            "a member on one line": ("struct TDump {\n    void Write(const std::string& N) { std::ofstream out(N); }\n};\n",
                                     "TDump::Write"),
            "an inline free function": ("inline void Dump(const std::string& Name)\n{\n"
                                        "    FILE* f = fopen(Name.c_str(), \"wb\");\n}\n", "Dump"),
        }
        for row, (text, function) in rows.items():
            with self.subTest(row=row):
                code, out = self.run_on({"plan/ui/dump.h": "#pragma once\n" + text})
                self.assertEqual(code, 1, out)
                self.assertIn(f"plan/ui/dump.h: {function} writes a file", out)
                self.assertIn("take its name from AskFileToWrite and list it", out)
                code, out = self.run_on({"plan/ui/dump.h": "#pragma once\n" + text},
                                        f"plan/ui/dump.h | {function} | program | a dump\n")
                self.assertEqual((code, out), (0, ""))

    def test_a_writers_declaration_in_a_header_writes_nothing(self):
        header = ("#pragma once\nstd::error_code WriteFileAtomically(const std::filesystem::path& target,\n"
                  "                                    std::string_view data);\n")
        self.assertEqual(self.run_on({"platform/atomic.h": header}), (0, ""))

    def test_a_fed_writer_called_where_no_question_settles_the_name_fails(self):
        call = '    WriteText(name, "x");\n'
        rows = {
            "a command that names the file itself": (
                'void Command()\n{\n    const std::string name = "out.txt";\n' + call + "}\n", "Command"),
            "a command whose caller does not ask": (
                "void Export(const std::string& name)\n{\n" + call + "}\nvoid Menu()\n{\n    Export(\"a.txt\");\n}\n",
                "Export"),
            "three calls below the question": (
                "void Export(const std::string& name)\n{\n" + call + "}\n"
                "void Middle(const std::string& name)\n{\n    Export(name);\n}\n"
                "void Menu()\n{\n    Middle(AskFileToWrite(nullptr).toStdString());\n}\n", "Export"),
        }
        for row, (text, caller) in rows.items():
            with self.subTest(row=row):
                code, out = self.run_on({"plan/ui/export.cpp": '#include "core/text_file.h"\n' + text})
                self.assertEqual(code, 1, out)
                self.assertIn(f"plan/ui/export.cpp: {caller} calls WriteText, a writer fed by its caller", out)
                self.assertIn("take the name from the question", out)

    def test_a_fed_writer_called_below_the_question_passes(self):
        call = '    WriteText(name, "x");\n'
        rows = {
            "the caller asks": "void Command()\n{\n    const auto name = AskFileToWrite(nullptr).toStdString();\n"
                               + call + "}\n",
            "through a wrapper": "void Command()\n{\n    const auto name = ChooseCommandFile(true, \"\", \"\");\n"
                                 + call + "}\n",
            "the caller's caller asks": "void Export(const std::string& name)\n{\n" + call + "}\n"
                                        "void Menu()\n{\n    Export(AskFileToWrite(nullptr).toStdString());\n}\n",
            "through a helper of its own file that asks": (
                "std::string Ask()\n{\n    return AskFileToWrite(nullptr).toStdString();\n}\n"
                "void Command()\n{\n    const std::string name = Ask();\n" + call + "}\n"),
            "a header's inline member that asks": None,
        }
        for row, text in rows.items():
            with self.subTest(row=row):
                if text is None:
                    sources = {"plan/ui/export.h": ('#pragma once\n#include "core/text_file.h"\nclass TForm {\n'
                                                    "    void Save()\n    {\n        const auto name = "
                                                    "AskFileToWrite(this).toStdString();\n    " + call + "    }\n};\n")}
                else:
                    sources = {"plan/ui/export.cpp": '#include "core/text_file.h"\n' + text}
                self.assertEqual(self.run_on(sources), (0, ""))

    def test_a_listed_caller_passes_and_a_writer_without_a_name_is_not_followed(self):
        text = '#include "core/text_file.h"\nvoid Command()\n{\n    WriteText("out.txt", "x");\n}\n'
        code, out = self.run_on({"plan/ui/export.cpp": text},
                                "plan/ui/export.cpp | Command | passes | a name a hook settles\n")
        self.assertEqual((code, out), (0, ""))
        # A listed function that is gone fails.
        code, out = self.run_on({"plan/ui/export.cpp": text},
                                "plan/ui/export.cpp | Command | passes | a hook\nplan/ui/export.cpp | Gone | passes | -\n")
        self.assertEqual(code, 1)
        self.assertIn("plan/ui/export.cpp defines no Gone any more", out)
        # The output's end takes its name from the output, made elsewhere.
        output = {"graphics/out.cpp": ("#include <fstream>\nvoid TOut::EndOut()\n{\n    std::ofstream f(FName);\n}\n"
                                       "void Print(TOut& o)\n{\n    o.EndOut();\n}\n")}
        code, out = self.run_on(output, "graphics/out.cpp | TOut::EndOut | writer | the output's own name\n")
        self.assertEqual((code, out), (0, ""))


if __name__ == "__main__":
    unittest.main()
