#!/usr/bin/env python3
"""Checks the shared pieces of the model comparisons: that the skeleton reports every kind of
difference and refusal instead of passing them, and that listings are read right.

Usage: test_common.py PATH/TO/valtoris-asm

The skeleton runs on a small tree of its own: the TOY model, an example that includes it,
and a "reference assembler" that makes its image from our listing and then spoils it in the
way a case asks for.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, HERE)
import listing  # noqa: E402

ASM = None

SETTINGS = '''
REFERENCE = "fakeasm"
ASSEMBLE = (("reference.py", "{name}.e", "ref.bin"),)
CHECKS = (("check.py",),)
'''

# The image from our listing, spoiled as the file "mode" beside this script says.
REFERENCE = f'''
import os, sys
sys.path.insert(0, {HERE!r})
import listing
here = os.path.dirname(os.path.abspath(__file__))
mode = open(os.path.join(here, "mode")).read().strip()
if mode == "refuse":
    print("fakeasm: no such mnemonic")
    sys.exit(1)
width, memory = listing.parse(sys.argv[1])
image = bytearray(listing.image(memory, width, 0))
if mode == "flip" and len(image) > 2:
    image[2] ^= 0x40
elif mode == "short":
    image = image[:-1]
open(sys.argv[2], "wb").write(image)
'''

CHECK = '''
import os, sys
here = os.path.dirname(os.path.abspath(__file__))
print("check ran")
sys.exit(1 if open(os.path.join(here, "mode")).read().strip() == "check" else 0)
'''

PROGRAM = """\
START   LD R0, 7
        ADD R0, R1
        HALT
"""


class SkeletonTest(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp()
        os.makedirs(os.path.join(self.tree, "models", "toy"))
        shutil.copy(os.path.join(ROOT, "models", "toy", "toy.vsk"),
                    os.path.join(self.tree, "models", "toy"))
        self.write("examples/toy/toy.vsk", '#include "$/toy/toy.vsk"\n')
        self.write("examples/toy/example.a", PROGRAM)
        tests = "tests/models/toy/"
        self.write(tests + "settings.py", SETTINGS)
        self.write(tests + "corpus/one.a", PROGRAM.replace("7", "9"))
        self.write(tests + "gen_corpus.py",
                   "import sys\nopen(sys.argv[1] + '/gen.a', 'w').write(' NOP\\n HALT\\n')\n")
        self.write(tests + "reference.py", REFERENCE)
        self.write(tests + "check.py", CHECK)

    def tearDown(self):
        shutil.rmtree(self.tree)

    def write(self, path, text):
        path = os.path.join(self.tree, path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(textwrap.dedent(text))

    def compare(self, mode):
        self.write("tests/models/toy/mode", mode)
        run = subprocess.run([sys.executable, os.path.join(HERE, "comparison.py"),
                              os.path.join(self.tree, "tests", "models", "toy"), ASM],
                             capture_output=True, text=True, timeout=120)
        return run.returncode, run.stdout + run.stderr

    def test_equal_images_pass(self):
        status, output = self.compare("agree")
        self.assertEqual(status, 0, output)
        for name in ("one", "gen", "example"):
            self.assertIn(f"ok   {name} (", output)
        self.assertIn("toy: all 3 programs identical to fakeasm", output)
        self.assertIn("check ran", output)

    def test_each_fault_of_the_reference_fails_with_its_report(self):
        cases = {
            # LD R0, 9 is two bytes, the opcode 10 and then 09; byte 2 is ADD R0, R1: 21.
            "flip": ["FAIL one: the images differ",
                     "first difference at address 0x2: valtoris-asm 21, fakeasm 61",
                     "line 2: ADD R0, R1", "ok   gen (2 bytes)",
                     "2 failure(s) in 3 programs compared with fakeasm"],
            "short": ["the fakeasm image is shorter (4 vs 3 bytes)"],
            "refuse": ["FAIL one: fakeasm refused it:\n  fakeasm: no such mnemonic"],
            # The images agree; the model's own check fails.
            "check": ["toy: all 3 programs identical to fakeasm", "check ran"],
        }
        for mode, reports in cases.items():
            with self.subTest(mode=mode):
                status, output = self.compare(mode)
                self.assertEqual(status, 1, output)
                for report in reports:
                    self.assertIn(report, output)

    def test_an_example_that_copies_the_model_fails(self):
        shutil.copy(os.path.join(ROOT, "models", "toy", "toy.vsk"),
                    os.path.join(self.tree, "examples", "toy", "toy.vsk"))
        status, output = self.compare("agree")
        self.assertEqual(status, 1, output)
        self.assertIn('examples/toy/toy.vsk must be the one line #include "$/toy/toy.vsk"',
                      output)

    def test_a_program_valtoris_asm_refuses_fails(self):
        self.write("tests/models/toy/corpus/bad.a", " FLY R0\n")
        status, output = self.compare("agree")
        self.assertEqual(status, 1, output)
        self.assertIn("FAIL bad: valtoris-asm did not assemble it:", output)
        self.assertIn("Unrecognized assembly instruction", output)


class ListingTest(unittest.TestCase):
    LISTING = textwrap.dedent("""\
        # ZEVAN v3.0 output file
        #
        12 ; memory word width
        #
        <1,0>\t000  001     ;        ONE
        <2,0>\t001  123 002 ;        TWO 291
        <3,0>\t003! ABC ABC ;        DATA 7
        |    ABC 007
        <4,0>\t007!         ;        ORG 9
        <5,0>\t             ;        ; nothing
        <6,0>\tMB           ;        CALL
        <7,0>\t009  456     ;        THREE
        """)

    def setUp(self):
        handle, self.path = tempfile.mkstemp(suffix=".e")
        with os.fdopen(handle, "w") as f:
            f.write(self.LISTING)

    def tearDown(self):
        os.remove(self.path)

    def test_words_continue_on_their_continuation_lines(self):
        width, memory = listing.parse(self.path)
        self.assertEqual(width, 12)
        self.assertEqual(memory, {0: 0x001, 1: 0x123, 2: 0x002, 3: 0xABC, 4: 0xABC, 5: 0xABC,
                                  6: 0x007, 9: 0x456})

    def test_image_fills_gaps_and_orders_the_bytes_of_a_word(self):
        width, memory = listing.parse(self.path)
        image = listing.image(memory, width, 5, "be")
        self.assertEqual(image.hex(), "0abc" "0007" "0000" "0000" "0456")
        self.assertEqual(listing.image(memory, width, 9).hex(), "5604")

    def test_source_line_of_a_word_and_of_a_gap(self):
        records = listing.read(self.path)[1]
        self.assertEqual(listing.source_line(records, 2), "line 2: TWO 291")
        self.assertEqual(listing.source_line(records, 6), "line 3: DATA 7")
        # The gap that ORG leaves belongs to the ORG line.
        self.assertEqual(listing.source_line(records, 8), "line 4: ORG 9")


if __name__ == "__main__":
    ASM = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1], verbosity=2)
