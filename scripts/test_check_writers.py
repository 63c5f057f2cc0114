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
    def run_on(self, sources, listed="", *args):
        with tempfile.TemporaryDirectory() as root:
            root = Path(root)
            (root / "scripts").mkdir()
            (root / "scripts" / "writer-routes.txt").write_text(FED + listed, encoding="utf-8")
            for name, text in {**BASE, **sources}.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text, encoding="utf-8")
            run = subprocess.run([sys.executable, str(CHECK), str(root), *args], capture_output=True, text=True)
            return run.returncode, run.stdout

    def assertJudged(self, result, own, *said):
        """A tree whose names are the program's own passes; another fails,
        saying each of said."""
        code, out = result
        if own:
            self.assertEqual((code, out), (0, ""))
            return
        self.assertEqual(code, 1, out)
        for words in said:
            self.assertIn(words, out)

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

    def test_every_way_of_opening_a_file_to_write_is_a_writing_place(self):
        # Each row: a command's function that writes a file in one more way,
        # its name given by no question.
        rows = {
            "Qt 6's device base": 'QFile f(name);\n    f.open(QIODeviceBase::WriteOnly);\n',
            "the open mode's own flag": 'QFile f(name);\n    f.open(QIODevice::OpenModeFlag::WriteOnly);\n',
            "a picture saved through a pointer": "image->save(QString::fromStdString(name));\n",
            "fopen to update": 'FILE* f = std::fopen(name.c_str(), "r+");\n',
            "fopen of a mode it is given": "FILE* f = std::fopen(name.c_str(), mode);\n",
            "std::rename onto the name": 'std::rename("old.txt", name.c_str());\n',
            "POSIX open to write": "const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0644);\n",
            "POSIX open of flags it is given": "const int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0644);\n",
            "an existing file removed": "std::filesystem::remove(name, ec);\n",
        }
        for row, call in rows.items():
            with self.subTest(row=row):
                text = 'void Command(const std::string& mode, int flags)\n{\n    const std::string name = "out.txt";\n    ' + \
                    call + "}\n"
                code, out = self.run_on({"plan/ui/export.cpp": text})
                self.assertEqual(code, 1, out)
                self.assertIn("plan/ui/export.cpp: Command writes a file", out)

    def test_a_stream_class_that_opens_the_name_it_is_made_with_is_a_writer_wherever_it_is_made(self):
        # The project file's own stream: its base keeps the name, a member
        # opens it; making one anywhere writes.
        stream = ("class TBase {\npublic:\n    TBase(const std::string& fileName);\n    std::string FFileName;\n};\n"
                  "TBase::TBase(const std::string& fileName) : FFileName(fileName) {}\n"
                  "TStream::TStream(const std::string& fileName) : TBase(fileName, 0) {}\n"
                  "int TStream::CreateHandle()\n{\n    return ::open(FFileName.c_str(), O_RDWR | O_CREAT, 0666);\n}\n")
        listed = "document/stream.cpp | TStream::CreateHandle | writer | the stream's file\n"
        for row, make in {"on the stack": "TStream s(name);", "made unique": "auto s = std::make_unique<TStream>(name);"}.items():
            with self.subTest(row=row):
                code, out = self.run_on({"document/stream.cpp": stream,
                                         "plan/ui/export.cpp": 'void Command()\n{\n    const std::string name = "a";\n    '
                                                               + make + "\n}\n"}, listed)
                self.assertEqual(code, 1, out)
                self.assertIn("plan/ui/export.cpp: Command writes a file (TStream)", out)
        # A pack that takes its name in its constructor's body, and writes it
        # at its end unless made to read.
        pack = ("TPack::TPack(const std::string& fileName, TFileMode mode)\n{\n    std::error_code ec;\n"
                "    FFileName = (ec ? fileName : Absolute(fileName));\n}\n"
                "void TPack::Close()\n{\n    WriteFileAtomically(FFileName, FData);\n}\n")
        atomic = {"platform/atomic.cpp": "void WriteFileAtomically(const std::string& target, const std::string& data)\n{\n"
                                         "    std::ofstream out(target);\n}\n"}
        listed = ("document/pack.cpp | TPack::Close | writer | the pack's file\n"
                  "platform/atomic.cpp | WriteFileAtomically | writer | the program's writes\n")
        for mode, writes in {"TFileMode::fmWrite": True, "TFileMode::fmRead": False}.items():
            with self.subTest(mode=mode):
                code, out = self.run_on({**atomic, "document/pack.cpp": pack,
                                         "plan/ui/export.cpp": 'void Command()\n{\n    TPack p("a.pack", ' + mode + ");\n}\n"},
                                        listed)
                if writes:
                    self.assertEqual(code, 1, out)
                    self.assertIn("plan/ui/export.cpp: Command writes a file (TPack)", out)
                else:
                    self.assertEqual((code, out), (0, ""))

    def test_each_file_an_entry_covers_is_tied_to_its_own_question(self):
        ask = "    const std::string name = AskFileToWrite(this).toStdString();\n    std::ofstream out(name);\n"
        rows = {
            # A companion beside the asked file, asked of by no question.
            "a second file in an asked function": (
                "void TForm::Export()\n{\n" + ask + '    std::ofstream notes(name + ".notes");\n}\n',
                "plan/ui/export.cpp | TForm::Export | asked | a text\n", "TForm::Export writes `name+\".notes\"`"),
            "a second name in an asked function": (
                "void TForm::Export()\n{\n" + ask + '    const std::string other = name + ".bak";\n'
                "    std::ofstream copy(other);\n}\n",
                "plan/ui/export.cpp | TForm::Export | asked | a text\n", "TForm::Export writes `other`"),
            # An asked function's name from a question of the file, but not
            # of its own callers.
            "an asked writer called where nothing asks": (
                "void TForm::Write(const std::string& FileName)\n{\n    std::ofstream out(FileName);\n}\n"
                "void TForm::Menu()\n{\n    Write(\"a.txt\");\n}\nvoid TForm::Other()\n{\n    AskFileToWrite(this);\n}\n",
                "plan/ui/export.cpp | TForm::Write | asked | a text\n", "TForm::Write writes `FileName`"),
            # The program's own file, and a user's file beside it.
            "a second file in a program entry": (
                "void TRecent::Save() const\n{\n    const std::string file = RecentFileName();\n"
                "    std::ofstream out(file);\n    std::ofstream other(Recent.front() + \".notes\");\n}\n",
                "plan/ui/export.cpp | TRecent::Save | program | the recent files\n", "TRecent::Save writes `Recent.front()+\".notes\"`"),
        }
        for row, (text, listed, said) in rows.items():
            with self.subTest(row=row):
                code, out = self.run_on({"plan/ui/export.cpp": "#include <fstream>\n" + text}, listed)
                self.assertEqual(code, 1, out)
                self.assertIn(said, out)
        # The companion listed by its own name passes; so does a set asked of
        # at once and a name the function is given by callers that ask.
        code, out = self.run_on({"plan/ui/export.cpp": "#include <fstream>\n" + rows["a second file in an asked function"][0]},
                                "plan/ui/export.cpp | TForm::Export | asked | a text\n"
                                'plan/ui/export.cpp | TForm::Export (name + ".notes") | program | a note\n')
        self.assertEqual((code, out), (0, ""))
        together = ("void TForm::Export()\n{\n    QStringList asked;\n    for (const auto& item : Items)\n"
                    "        asked << QString::fromStdString(item.FileName);\n    if (!MayWriteFiles(asked))\n        return;\n"
                    "    std::vector<std::pair<std::filesystem::path, std::string>> files;\n    for (const auto& item : Items)\n"
                    "        files.emplace_back(item.FileName, Text(item));\n    WriteFilesAtomically(files);\n}\n"
                    "void TForm::Write(const std::string& FileName)\n{\n    std::ofstream out(FileName);\n}\n"
                    "void TForm::Menu()\n{\n    const QString file = AskFileToWrite(this);\n    Write(file.toStdString());\n}\n")
        code, out = self.run_on({"plan/ui/export.cpp": "#include <fstream>\n" + together},
                                "plan/ui/export.cpp | TForm::Export | asked | a set\nplan/ui/export.cpp | TForm::Write | asked | a text\n")
        self.assertEqual((code, out), (0, ""))

    def test_a_file_dialog_that_opens_asks_nothing(self):
        # A command that chose a file to read and writes beside it, two calls
        # below: no save question named what is written.
        text = ('#include "core/text_file.h"\n'
                "void Export(const std::string& name)\n{\n    WriteText(name + \".notes\", \"x\");\n}\n")
        for row, question in {"the command window's": "Form.ChooseCommandFile(false, \"\", \"txt\")",
                              "the program's": "PickFile(SelectFileDialog(name, \"\", \"\", \"\", \"\", false, 0, nullptr))"}.items():
            with self.subTest(row=row):
                menu = "void Menu(TCommonForm& Form)\n{\n    std::string name;\n    Export(" + question + ");\n}\n"
                code, out = self.run_on({"ui/workwindow/notes.cpp": text + menu})
                self.assertEqual(code, 1, out)
                self.assertIn("Export calls WriteText, a writer fed by its caller", out)
                code, out = self.run_on({"ui/workwindow/notes.cpp": text + menu.replace("false", "true")})
                self.assertEqual((code, out), (0, ""))

    def test_a_passes_entry_that_hands_its_name_to_no_writer_fails(self):
        text = '#include "core/text_file.h"\nvoid Hook(const std::string& name)\n{\n    Show(name);\n}\n'
        code, out = self.run_on({"plan/ui/export.cpp": text}, "plan/ui/export.cpp | Hook | passes | a hook's name\n")
        self.assertEqual(code, 1, out)
        self.assertIn("plan/ui/export.cpp Hook is listed as passing a name down, but it calls no writer", out)
        code, out = self.run_on({"plan/ui/export.cpp": text.replace("Show(name)", 'WriteText(name, "x")')},
                                "plan/ui/export.cpp | Hook | passes | a hook's name\n")
        self.assertEqual((code, out), (0, ""))

    def test_a_program_entry_hands_a_writer_only_a_name_of_the_programs_own(self):
        # The program's folders, one of them the user's documents' export
        # folder.
        # The generic writer: the atomic write of the name it is given.
        folders = {"core/folders.h": "#pragma once\nextern TPath SettingsFolder;\nextern TPath DocumentsFolder;\n"
                                     "extern TPath ExportFolder;\nTPath CacheFolder();\n",
                   "core/folders.cpp": "void BuildFolders()\n{\n    ExportFolder = Sub(DocumentsFolder, \"Export\");\n}\n",
                   "platform/atomic.h": "#pragma once\nvoid WriteFileAtomically(const std::string& target, const std::string& data);\n",
                   "platform/atomic.cpp": ('#include "platform/atomic.h"\n'
                                           "void WriteFileAtomically(const std::string& target, const std::string& data)\n{\n"
                                           "    std::ofstream out(target);\n}\n")}
        listed = ("platform/atomic.cpp | WriteFileAtomically | writer | the program's writes\n"
                  "plan/ui/keep.cpp | Keep | program | the program's own list\n")
        rows = {
            # name: (how Keep makes it, whether the check follows it to a
            # folder of the program's)
            "in the settings folder": ('const auto name = SettingsFolder / "list.txt";', True),
            "from a function of the folders": ('const auto name = CacheFolder() / "list.txt";', True),
            "from a function returning one": ("const auto name = ListFile();", True),
            "in the temporary folder": ('const auto name = std::filesystem::temp_directory_path() / "list.txt";', True),
            "a name the program does not make": ('const std::string name = "list.txt";', False),
            "in the user's export folder": ('const auto name = ExportFolder / "list.txt";', False),
            "in Qt's temporary location": ("const auto name = QStandardPaths::writableLocation(QStandardPaths::TempLocation)"
                                           ".toStdString() + \"/list.txt\";", True),
            "in the user's documents by Qt": ("const auto name = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)"
                                              ".toStdString() + \"/list.txt\";", False),
            "a folder only the question's start": ('const auto name = PickFolder(SettingsFolder) + "/list.txt";', False),
        }
        for row, (made, own) in rows.items():
            with self.subTest(row=row):
                text = ('#include "platform/atomic.h"\nstd::filesystem::path ListFile()\n{\n'
                        '    return SettingsFolder / "list.txt";\n}\n'
                        "void Keep()\n{\n    " + made + '\n    WriteFileAtomically(name, "x");\n}\n')
                self.assertJudged(self.run_on({**folders, "plan/ui/keep.cpp": text}, listed), own,
                                  "plan/ui/keep.cpp: Keep hands `name` to WriteFileAtomically",
                                  "says it is the program's own file")
        # A parameter: every caller hands one of the program's own, or asks.
        text = ('#include "platform/atomic.h"\nvoid Keep(const std::string& name)\n{\n'
                '    WriteFileAtomically(name, "x");\n}\nvoid Start()\n{\n    Keep(SettingsFolder / "a.txt");\n}\n')
        self.assertEqual(self.run_on({**folders, "plan/ui/keep.cpp": text}, listed), (0, ""))
        code, out = self.run_on({**folders, "plan/ui/keep.cpp": text + 'void Menu()\n{\n    Keep("b.txt");\n}\n'}, listed)
        self.assertEqual(code, 1, out)
        self.assertIn("Keep hands `name` to WriteFileAtomically", out)
        asked = 'void Menu()\n{\n    Keep(AskFileToWrite(nullptr).toStdString());\n}\n'
        self.assertEqual(self.run_on({**folders, "plan/ui/keep.cpp": text + asked}, listed), (0, ""))
        # A call with another number of arguments calls another function of
        # that name; a choice of two names is followed both ways.
        other = 'void Keep(int n, const std::string& note)\n{\n    Show(note);\n}\nvoid Note()\n{\n    Keep(2, "b.txt");\n}\n'
        self.assertEqual(self.run_on({**folders, "plan/ui/keep.cpp": text + other}, listed), (0, ""))
        for second, own in {"std::filesystem::path()": True, '"b.txt"': False}.items():
            with self.subTest(choice=second):
                chosen = text + "void Pick(bool cached)\n{\n    Keep(cached ? CacheFolder() / \"a.txt\" : " + second + ");\n}\n"
                code, out = self.run_on({**folders, "plan/ui/keep.cpp": chosen}, listed)
                self.assertEqual(code, 0 if own else 1, out)

    def test_a_writer_of_the_programs_own_files_is_handed_only_its_names_by_its_callers(self):
        # A "program" entry that writes the name it is given: each caller's
        # name is followed, as a program entry's own is.
        folders = {"core/folders.h": "#pragma once\nextern TPath SettingsFolder;\n"}
        writer = ("#include <fstream>\nvoid SaveList(const std::filesystem::path& file)\n{\n    std::ofstream out(file);\n}\n"
                  "void SaveList(TStream& stream)\n{\n    stream.Write(1);\n}\n")
        listed = "core/list.cpp | SaveList | program | the program's own list\n"
        rows = {
            # caller: (its text, whether every name it hands is the
            # program's own)
            "in the settings folder": ('void Start()\n{\n    SaveList(SettingsFolder / "list.txt");\n}\n', True),
            "a stream, for the other of its name": ("void Keep(TStream& st)\n{\n    SaveList(st);\n}\n", True),
            "a name of the user's": ('void Export()\n{\n    SaveList("list.txt");\n}\n', False),
        }
        for row, (caller, own) in rows.items():
            with self.subTest(row=row):
                self.assertJudged(self.run_on({**folders, "core/list.cpp": writer + caller}, listed), own,
                                  "core/list.cpp: Export hands `\"list.txt\"` to SaveList")
        # A name the check cannot follow, judged on a line of its own.
        code, out = self.run_on({**folders, "core/list.cpp": writer + rows["a name of the user's"][0]},
                                listed + "core/list.cpp | Export | passes | a list named by the build\n")
        self.assertEqual((code, out), (0, ""))

    def test_a_program_entry_makes_a_stream_class_only_of_a_name_of_the_programs_own(self):
        # A settings file of the sources: it keeps the name it is made with
        # and writes it at its end; making one hands it the name.
        folders = {"core/folders.h": "#pragma once\nextern TPath SettingsFolder;\n"}
        stream = ("#include <fstream>\nTIni::TIni(const std::filesystem::path& fileName) : FFileName(fileName) {}\n"
                  "TIni::TIni(const std::filesystem::path& fileName, std::string_view text) : FFileName(fileName) {}\n"
                  "void TIni::Update()\n{\n    std::ofstream out(FFileName);\n}\n")
        listed = ("core/ini.cpp | TIni::Update | writer | the settings file, the name it is made with\n"
                  "plan/ui/keep.cpp | Keep | program | the program's settings file\n")
        keep = "void Keep(const std::filesystem::path& file)\n{\n    TIni ini(file);\n}\n"
        rows = {
            # Keep's text: whether every name it makes a TIni of is the
            # program's own
            "in the settings folder": ('void Keep()\n{\n    TIni ini(SettingsFolder / "Vialtro.ini");\n}\n', True),
            "made with braces": ('void Keep()\n{\n    TIni ini{SettingsFolder / "Vialtro.ini"};\n}\n', True),
            "made unique": ('void Keep()\n{\n    auto ini = std::make_unique<TIni>(SettingsFolder / "a.ini");\n}\n', True),
            "made with no name, to read a text": ("void Keep()\n{\n    const TIni ini(std::filesystem::path(), Text());\n}\n", True),
            "a name the program does not make": ('void Keep()\n{\n    TIni ini("Vialtro.ini");\n}\n', False),
            "made unique of a name the program does not make": (
                'void Keep()\n{\n    auto ini = std::make_unique<TIni>("a.ini");\n}\n', False),
            "a parameter its callers hand the settings folder": (
                keep + 'void Start()\n{\n    Keep(SettingsFolder / "a.ini");\n}\n', True),
            # The one-line overload's call is a caller.
            "a parameter an overload on one line hands": (
                keep + "void Keep() { Keep(SettingsFolder / \"a.ini\"); }\n", True),
            "a parameter a caller hands a name of the user's": (
                keep + 'void Start()\n{\n    Keep(SettingsFolder / "a.ini");\n}\nvoid Menu()\n{\n    Keep("a.ini");\n}\n',
                False),
        }
        for row, (text, own) in rows.items():
            with self.subTest(row=row):
                self.assertJudged(self.run_on({**folders, "core/ini.cpp": stream, "plan/ui/keep.cpp": text}, listed), own,
                                  "plan/ui/keep.cpp:", "Keep makes a TIni of `", "says it is the program's own file")
        # A name the check cannot follow, judged on a line of its own: the
        # entry's own, and one a caller hands; a judged line no caller
        # reaches any more fails.
        judged = {
            "the entry's own": ("a name the program does not make", "Keep (\"Vialtro.ini\")", True),
            "a caller's": ("a parameter a caller hands a name of the user's", "Menu (\"a.ini\")", True),
            "one no caller hands": ("a parameter its callers hand the settings folder", "Menu (\"a.ini\")", False),
        }
        for row, (tree, line, own) in judged.items():
            with self.subTest(judged=row):
                self.assertJudged(self.run_on({**folders, "core/ini.cpp": stream, "plan/ui/keep.cpp": rows[tree][0]},
                                              listed + f"plan/ui/keep.cpp | {line} | program | a demo's settings beside it\n"),
                                  own, "plan/ui/keep.cpp Menu writes no `\"a.ini\"` any more")

    def test_a_temporary_removed_is_one_the_program_made_not_one_its_name_says(self):
        rows = {
            # how the removed temporary is made: whether the check follows
            # it to one the program made
            "a temporary file of its own": ("QTemporaryFile tmp;\n    tmp.open();\n    std::filesystem::remove(tmp.fileName().toStdString());",
                                            True),
            "in the temporary folder": ('const auto temp = std::filesystem::temp_directory_path() / "x.part";\n'
                                        "    std::filesystem::remove(temp);", True),
            "a name made by mkstemp": ('std::string scratch = "/tmp/xXXXXXX";\n    ::close(::mkstemp(scratch.data()));\n'
                                       "    ::unlink(scratch.c_str());", True),
            "a temporary the function wrote itself": ('std::filesystem::path temp = name;\n    temp += ".tmp";\n'
                                                      '    std::ofstream(temp) << "x";\n    std::filesystem::remove(temp);',
                                                      True),
            "the user's file, named a temporary": ("const std::string temp = name;\n    std::filesystem::remove(temp);", False),
            "a parameter named a temporary": (None, False),
        }
        for row, (made, own) in rows.items():
            with self.subTest(row=row):
                if made is None:
                    text = ("void Clean(const std::string& temp)\n{\n    QFile::remove(QString::fromStdString(temp));\n}\n"
                            'void Menu()\n{\n    Clean("report.txt");\n}\n')
                    function = "Clean"
                else:
                    text = ('void Command()\n{\n    const std::string name = "report.txt";\n    ' + made + "\n}\n")
                    function = "Command"
                sources = {"plan/ui/clean.cpp": '#include "core/text_file.h"\n' + text}
                # Its write of the temporary, judged by its own entry.
                self.assertJudged(self.run_on(sources, "plan/ui/clean.cpp | Command | program | a report's temporary\n"
                                              if "ofstream" in text else ""), own,
                                  f"plan/ui/clean.cpp: {function} writes a file (remove)")


    def test_a_temporary_removed_is_one_the_function_made_and_wrote_itself_not_one_it_only_handed_on(self):
        # Each row: how Command makes the removed temporary and what it does
        # with it; whether its removal is still a writing place of its own.
        made = 'std::filesystem::path temp = name;\n    temp += ".tmp";\n    '
        rows = {
            "written by a writer it calls": (made + 'CopyText("report.txt", temp);\n    std::filesystem::remove(temp);', False),
            "written at a writing place of its own": (made + 'std::ofstream(temp) << "x";\n    std::filesystem::remove(temp);',
                                                      False),
            # A copy's source is read, not written: the file it removes was
            # there before.
            "a copy's source": (made + 'CopyText(temp, "backup.txt");\n    std::filesystem::remove(temp);', True),
            "removed before it is written": (made + 'std::filesystem::remove(temp);\n    std::ofstream(temp) << "x";', True),
            "the user's own file written and removed": (
                'const std::string temp = name;\n    std::ofstream(temp) << "x";\n    std::filesystem::remove(temp);', True),
            # Neither the program's folders nor a question make a temporary.
            "a settings file named a temporary": ('const auto temp = SettingsFolder / "Vialtro.ini.tmp";\n'
                                                  "    std::filesystem::remove(temp);", True),
            "an asked file named a temporary": ("const std::string temp = AskFileToWrite(this).toStdString();\n"
                                                "    std::filesystem::remove(temp);", True),
        }
        copy = {"core/folders.h": "#pragma once\nextern TPath SettingsFolder;\n",
                "core/copy.cpp": ("#include <filesystem>\nvoid CopyText(const std::string& from, const std::string& to)\n{\n"
                                  "    std::filesystem::copy_file(from, to);\n}\n")}
        for row, (text, removal) in rows.items():
            with self.subTest(row=row):
                code, out = self.run_on({**copy, "plan/ui/clean.cpp": '#include <fstream>\nvoid Command()\n{\n'
                                                                      '    const std::string name = "report.txt";\n    ' +
                                         text + "\n}\n"}, "", "--list")
                self.assertEqual(code, 0, out)
                kinds = next((line.split(" | ")[2] for line in out.splitlines()
                              if line.startswith("plan/ui/clean.cpp | Command |")), "")
                self.assertEqual("remove" in kinds.split(", "), removal, out)
        # A parameter is no temporary the function made, though every
        # caller hands it one of the program's own or asks of it.
        text = ('void Clean(const std::string& temp)\n{\n    std::filesystem::remove(temp);\n}\n'
                'void Menu()\n{\n    Clean(AskFileToWrite(this).toStdString());\n}\n'
                'void Start()\n{\n    Clean(SettingsFolder / "a.tmp");\n}\n')
        code, out = self.run_on({**copy, "plan/ui/clean.cpp": text})
        self.assertEqual(code, 1, out)
        self.assertIn("plan/ui/clean.cpp: Clean writes a file (remove)", out)


if __name__ == "__main__":
    unittest.main()
