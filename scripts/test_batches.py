#!/usr/bin/env python3
"""The packing of sources into batches on small trees of its own: which
sources it must keep apart, and that a batch reads the same in every clone."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

PACK = Path(__file__).resolve().parent / "batches.py"


class Batches(unittest.TestCase):
    def pack(self, files, sources, strict=True, size=8, top=None):
        """The batches, each the list of its sources, of a tree holding files."""
        with tempfile.TemporaryDirectory() as root:
            root = Path(top or root)
            for name, text in files.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text, encoding="utf-8")
            out = root / "build" / "lib_batches"
            arguments = [sys.executable, str(PACK)] + (["--strict"] if strict else [])
            arguments += [str(size), str(root), str(out)] + [str(root / source) for source in sources]
            units = subprocess.run(arguments, check=True, capture_output=True, text=True).stdout.split(";")
            batches = []
            for unit in units:
                text = Path(unit).read_text(encoding="utf-8")
                batches.append([line.split('"')[1] for line in text.splitlines()])
            return batches

    def together(self, batches, a, b):
        return any(a in batch and b in batch for batch in batches)

    def test_sources_without_shared_names_share_one_batch(self):
        files = {f"lib/s{i}.cpp": f"namespace vialtro {{\nint Own{i}() {{ return {i}; }}\n}}\n" for i in range(3)}
        self.assertEqual(self.pack(files, sorted(files)), [["lib/s0.cpp", "lib/s1.cpp", "lib/s2.cpp"]])

    def test_two_sources_defining_one_helper_go_apart(self):
        files = {
            "lib/a.cpp": "namespace {\nconst double White = 1;\n}\n",
            "lib/b.cpp": "namespace {\nconst double Black{0}, White{1};\n}\n",
        }
        self.assertFalse(self.together(self.pack(files, sorted(files)), "lib/a.cpp", "lib/b.cpp"))

    def test_local_helper_is_kept_from_a_source_that_calls_another_of_its_name(self):
        # b means the header's Sign(double); after a it would also see a's Sign(int).
        files = {
            "lib/a.cpp": "namespace {\nint Sign(int c) { return c < 0 ? -1 : 1; }\n}\n",
            "lib/b.cpp": '#include "lib/tools.h"\ndouble F(double x) { return Sign(x); }\n',
            "lib/tools.h": "inline double Sign(double v) { return v < 0 ? -1 : 1; }\n",
        }
        self.assertFalse(self.together(self.pack(files, ["lib/a.cpp", "lib/b.cpp"]), "lib/a.cpp", "lib/b.cpp"))

    def test_local_helper_is_kept_from_a_source_whose_headers_declare_its_name(self):
        # c never names Undefined, but a header it reads through another declares it.
        files = {
            "lib/a.cpp": "namespace {\nconstexpr double Undefined = -1;\n}\ndouble G() { return Undefined; }\n",
            "lib/c.cpp": '#include "lib/outer.h"\nint H() { return 1; }\n',
            "lib/outer.h": '#include "core/points.h"\n',
            "core/points.h": "inline constexpr double Undefined = -98765;\n",
        }
        self.assertFalse(self.together(self.pack(files, ["lib/a.cpp", "lib/c.cpp"]), "lib/a.cpp", "lib/c.cpp"))

    def test_function_of_the_library_declared_in_its_header_does_not_split(self):
        files = {
            "lib/area.h": "double Area(double r);\n",
            "lib/area.cpp": '#include "lib/area.h"\ndouble Area(double r) { return 3 * r * r; }\n',
            "lib/use.cpp": '#include "lib/area.h"\ndouble Twice(double r) { return 2 * Area(r); }\n',
        }
        self.assertEqual(self.pack(files, ["lib/area.cpp", "lib/use.cpp"]), [["lib/area.cpp", "lib/use.cpp"]])

    def test_source_leaving_a_directive_or_macro_in_effect_goes_last_one_to_a_batch(self):
        files = {
            "lib/a.cpp": "namespace vialtro {\nusing namespace fields;\n}\n",
            "lib/b.cpp": "#define TRACE(x) x\n",
            "lib/c.cpp": "namespace vialtro {\nusing namespace polyra;\n}\n",
            "lib/d.cpp": "#define LOCAL 1\n#undef LOCAL\n",
        }
        batches = self.pack(files, sorted(files))
        for leaking in ("lib/a.cpp", "lib/b.cpp"):
            batch = next(batch for batch in batches if leaking in batch)
            self.assertEqual(batch[-1], leaking)
        self.assertFalse(self.together(batches, "lib/a.cpp", "lib/b.cpp"))
        # The program's own namespaces and a macro undefined again leak nothing.
        self.assertTrue(self.together(batches, "lib/c.cpp", "lib/d.cpp"))

    def test_names_in_comments_and_strings_split_nothing(self):
        files = {
            "lib/a.cpp": "namespace {\nint Helper() { return 1; }\n}\n",
            "lib/b.cpp": '// Helper() is a\'s\nconst char* Text = "Helper";\n',
        }
        self.assertTrue(self.together(self.pack(files, sorted(files)), "lib/a.cpp", "lib/b.cpp"))

    def test_test_programs_keep_the_looser_rule(self):
        # Without --strict, a name merely used by another source does not split.
        files = {
            "lib/tests/a_test.cpp": "namespace {\nint Helper() { return 1; }\n}\n",
            "lib/tests/b_test.cpp": "int Other() { return Helper(); }\n",
        }
        batches = self.pack(files, sorted(files), strict=False)
        self.assertTrue(self.together(batches, "lib/tests/a_test.cpp", "lib/tests/b_test.cpp"))

    def test_gtests_namespace_unqualified_never_follows_a_source_opening_the_programs(self):
        # After a's directive, b's testing:: would also find vialtro::testing.
        files = {
            "t/a_test.cpp": "namespace vialtro::testing {\nint Fixture();\n}\nusing namespace vialtro;\n",
            "t/b_test.cpp": "void F() { SCOPED_TRACE(testing::Message() << 1); }\n",
            "t/c_test.cpp": "void G() { ::testing::Message m; vialtro::testing::Fixture(); }\n",
        }
        batches = self.pack(files, sorted(files), strict=False)
        self.assertFalse(self.together(batches, "t/a_test.cpp", "t/b_test.cpp"))
        self.assertTrue(self.together(batches, "t/a_test.cpp", "t/c_test.cpp"))
        # Before the directive it means GoogleTest's alone.
        self.assertTrue(self.together(self.pack(files, ["t/b_test.cpp", "t/a_test.cpp"], strict=False),
                                      "t/a_test.cpp", "t/b_test.cpp"))

    def test_batch_names_its_sources_relative_to_the_top_in_every_clone(self):
        files = {"lib/a.cpp": "int A() { return 1; }\n", "lib/b.cpp": "int B() { return 2; }\n"}
        with tempfile.TemporaryDirectory() as one, tempfile.TemporaryDirectory() as two:
            first = self.pack(files, sorted(files), top=Path(one) / "clone")
            second = self.pack(files, sorted(files), top=Path(two) / "elsewhere" / "clone")
        self.assertEqual(first, [["lib/a.cpp", "lib/b.cpp"]])
        self.assertEqual(first, second)

    def test_cached_header_that_changed_is_read_again(self):
        with tempfile.TemporaryDirectory() as root:
            root = Path(root)
            files = {
                "lib/a.cpp": "namespace {\nconstexpr double Undefined = -1;\n}\n",
                "lib/b.cpp": '#include "lib/b.h"\n',
                "lib/b.h": "inline constexpr double Defined = 1;\n",
            }
            for name, text in files.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text, encoding="utf-8")

            def pack():
                subprocess.run([sys.executable, str(PACK), "--strict", "--cache", str(root / "cache.json"), "8",
                                str(root), str(root / "out"), str(root / "lib/a.cpp"), str(root / "lib/b.cpp")],
                               check=True, capture_output=True)
                return sorted(path.name for path in (root / "out").iterdir())

            self.assertEqual(pack(), ["batch_0.cpp"])
            # Now the header declares the name too (and is one byte longer).
            (root / "lib/b.h").write_text("inline constexpr double Undefined = 12;\n", encoding="utf-8")
            self.assertEqual(pack(), ["batch_0.cpp", "batch_1.cpp"])

    def test_sources_reading_an_enumerator_and_a_constant_of_one_name_from_two_headers_go_apart(self):
        # A value of an unscoped enumeration and a constant of the same name
        # in two headers of one namespace: a source reading one and a source
        # reading the other do not compile as one, test programs included.
        files = {
            "view/icons.h": "namespace vialtro {\nenum TIcon : int {\n    icPoint, icTriangle,\n};\n}\n",
            "terrain/codes.h": "namespace vialtro {\ninline constexpr int icTriangle = 2;\n}\n",
            "tests/a_test.cpp": '#include "view/icons.h"\nint A() { return 1; }\n',
            "tests/b_test.cpp": '#include "terrain/codes.h"\nint B() { return 2; }\n',
            "tests/c_test.cpp": '#include "view/icons.h"\nint C() { return 3; }\n',
        }
        for strict in (False, True):
            batches = self.pack(files, ["tests/a_test.cpp", "tests/b_test.cpp", "tests/c_test.cpp"], strict=strict)
            self.assertFalse(self.together(batches, "tests/a_test.cpp", "tests/b_test.cpp"), batches)
            self.assertTrue(self.together(batches, "tests/a_test.cpp", "tests/c_test.cpp"), batches)

    def test_full_batch_starts_another(self):
        files = {f"lib/s{i}.cpp": f"int F{i}() {{ return {i}; }}\n" for i in range(5)}
        self.assertEqual([len(batch) for batch in self.pack(files, sorted(files), size=2)], [2, 2, 1])


if __name__ == "__main__":
    unittest.main()
