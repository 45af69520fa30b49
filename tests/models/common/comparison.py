#!/usr/bin/env python3
"""Compares a processor model with its reference assembler, byte for byte.

Usage: comparison.py MODEL_TESTS PATH/TO/valtoris-asm
       comparison.py --needs MODEL_TESTS

MODEL_TESTS is tests/models/<model>, beside models/<model>/. Every program is assembled twice:
by valtoris-asm with the model, whose listing becomes a binary image, and by the reference
assembler after the model's rewrite into the reference's syntax. The images must be equal; a
difference prints the first differing address with the source line that made it.

The programs: the hand-written corpus/*.a; the programs the model's generator writes (every
form with operands at their limits); those made from compiler output; and the examples of
examples/<model>/, assembled through their folder's one-line include of the model, as the
editor assembles them. Then the model's own checks run (lines it must refuse, with the exact
message).

The model's settings.py sets what differs from model to model; SETTINGS below lists every
name with its default. In commands, {name} is the program's name and every command runs in
the program's own folder; a first word ending in ".py" is a script of MODEL_TESTS.
--needs prints the tools and packages for the shared `need` helper, which compare.sh calls.
"""
import glob
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile

import listing

SETTINGS = {
    # The reference assembler's name in the messages.
    "REFERENCE": "the reference",
    # The commands the comparison runs, and the Debian packages that bring them.
    "TOOLS": (),
    "PACKAGES": (),
    # Writes generated programs into the folder {generated}.
    "GENERATE": ("gen_corpus.py", "{generated}"),
    # Programs made from other sources: (glob in MODEL_TESTS, program name with {stem},
    # commands from {source} to {program}).
    "COMPILE": None,
    # The rewrite of {name}.a into the reference's syntax, if the reference needs one.
    "REWRITE": (),
    # The file in which the rewrite leaves the image's first address; without it, 0.
    "BASE_FILE": None,
    # The reference's commands from the rewritten program to the image ref.bin.
    "ASSEMBLE": (),
    # Any output of the reference counts as a refusal (a warning about a truncated value).
    "SILENT_REFERENCE": False,
    # Lines of the reference's output that say nothing about a refusal.
    "NOISE": None,
    # Our image is padded with zeros to a multiple of this many bytes, as the reference pads.
    "ALIGN_IMAGE": 1,
    # Bytes shown per value at a difference: the instruction unit of the processor.
    "UNIT": 1,
    # A command printing the reference's instruction at the bytes {start}..{stop}.
    "DISASSEMBLE": None,
    # Further commands that must succeed, run in the work folder.
    "CHECKS": (),
}

# A step that hangs is a failure, not a stuck test.
STEP_SECONDS = 300


class Comparison:
    def __init__(self, tests_dir, asm):
        self.here = os.path.abspath(tests_dir)
        self.model = os.path.basename(self.here)
        self.root = os.path.abspath(os.path.join(self.here, "..", "..", ".."))
        self.settings = load_settings(self.here)
        self.asm = os.path.abspath(asm) if asm else None
        definitions = sorted(glob.glob(os.path.join(self.root, "models", self.model, "*.assembler"))
                             + glob.glob(os.path.join(self.root, "models", self.model, "*.vsk")))
        if len(definitions) != 1:
            sys.exit(f"{self.model}: expected one definition file in models/{self.model}/")
        self.definition = definitions[0]
        self.failures = 0
        self.work = None

    def __getitem__(self, key):
        return self.settings[key]

    def fail(self, text, details=""):
        self.failures += 1
        print(f"FAIL {text}")
        for line in details.rstrip("\n").split("\n")[:20] if details.strip() else []:
            print(f"  {line}")

    def command(self, step, **values):
        values = dict(values, here=self.here, root=self.root, asm=self.asm,
                      model=self.definition, work=self.work)
        argv = [arg.format(**values) for arg in step]
        if argv[0].endswith(".py"):
            argv = [sys.executable, os.path.join(self.here, argv[0])] + argv[1:]
        return argv

    def run(self, step, cwd, **values):
        """Runs a command with its output (both streams) in the result."""
        argv = self.command(step, **values)
        try:
            return subprocess.run(argv, cwd=cwd, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True, errors="replace",
                                  timeout=STEP_SECONDS)
        except subprocess.TimeoutExpired:
            return subprocess.CompletedProcess(argv, 1, f"{argv[0]} ran longer than "
                                                        f"{STEP_SECONDS} s\n")

    def run_steps(self, steps, cwd, **values):
        """Runs the commands in order; the first that fails gives its result."""
        output = ""
        for step in steps:
            result = self.run(step, cwd, **values)
            output += result.stdout
            if result.returncode != 0:
                return False, output
        return True, output

    def programs(self):
        """(program, definition folder or None) in the order they are compared."""
        generated = os.path.join(self.work, "generated")
        os.makedirs(generated)
        result = self.run(self["GENERATE"], self.work, generated=generated)
        if result.returncode != 0:
            self.fail(f"{self['GENERATE'][0]} failed:", result.stdout)
        found = [(p, None) for p in sorted(glob.glob(os.path.join(self.here, "corpus", "*.a")))]
        found += [(p, None) for p in self.compiled()]
        found += [(p, None) for p in sorted(glob.glob(os.path.join(generated, "*.a")))]
        examples = os.path.join(self.root, "examples", self.model)
        if self.example_definition_ok(examples):
            found += [(p, examples) for p in sorted(glob.glob(os.path.join(examples, "*.a")))]
        return found

    def compiled(self):
        if not self["COMPILE"]:
            return []
        pattern, name, steps = self["COMPILE"]
        folder = os.path.join(self.work, "compiled")
        os.makedirs(folder)
        made = []
        for source in sorted(glob.glob(os.path.join(self.here, pattern))):
            stem = os.path.splitext(os.path.basename(source))[0]
            program = os.path.join(folder, name.format(stem=stem) + ".a")
            ok, output = self.run_steps(steps, folder, source=source, stem=stem, program=program)
            if ok:
                made.append(program)
            else:
                self.fail(f"{os.path.basename(program)}: making it from "
                          f"{os.path.basename(source)} failed:", output)
        return made

    def example_definition_ok(self, examples):
        """The examples include the shipped model instead of copying it."""
        if not os.path.isdir(examples):
            self.fail(f"examples/{self.model}/ is missing: every model has an example")
            return False
        definitions = [f for f in os.listdir(examples) if f.endswith((".assembler", ".vsk"))]
        include = f'#include "$/{self.model}/{os.path.basename(self.definition)}"'
        if len(definitions) != 1:
            self.fail(f"examples/{self.model}/ must hold one definition file")
            return False
        with open(os.path.join(examples, definitions[0]), encoding="utf-8") as f:
            if f.read().strip() != include:
                self.fail(f"examples/{self.model}/{definitions[0]} must be the one line {include}")
                return False
        return True

    def example_assembler(self):
        """valtoris-asm beside a models folder that holds this tree's model, so that an
        example's include reaches the model under test and not an older copy of a build."""
        folder = os.path.join(self.work, "bin")
        if not os.path.isdir(folder):
            os.makedirs(os.path.join(folder, "models", self.model))
            shutil.copy2(self.asm, folder)
            shutil.copy2(self.definition, os.path.join(folder, "models", self.model))
        return os.path.join(folder, os.path.basename(self.asm))

    def ours(self, folder, name, example_dir):
        """The width and memory of our listing of the program, or None after a failure."""
        program = os.path.join(folder, name + ".a")
        if example_dir:
            for entry in os.listdir(example_dir):
                if entry.endswith((".assembler", ".vsk")):
                    shutil.copy2(os.path.join(example_dir, entry), folder)
            result = self.run([self.example_assembler(), program], folder)
        else:
            result = self.run([self.asm, "--definition", self.definition, program], folder)
        if result.returncode != 0:
            self.fail(f"{name}: valtoris-asm did not assemble it:", result.stdout)
            return None
        return listing.parse(os.path.join(folder, name + ".e"))

    def image(self, folder, parsed):
        """Our image from the address where the reference's image starts."""
        base = 0
        if self["BASE_FILE"]:
            with open(os.path.join(folder, self["BASE_FILE"])) as f:
                base = int(f.read().strip(), 0)
        width, memory = parsed
        image = listing.image(memory, width, base)
        return image + bytes(-len(image) % self["ALIGN_IMAGE"]), base

    def reference(self, folder, name):
        """The reference's image of the program, or None after a failure."""
        steps = ([self["REWRITE"]] if self["REWRITE"] else []) + list(self["ASSEMBLE"])
        ok, output = self.run_steps(steps, folder, name=name)
        if ok and self["SILENT_REFERENCE"] and output.strip():
            ok = False
        if not ok:
            if self["NOISE"]:
                output = "\n".join(line for line in output.split("\n")
                                   if not re.search(self["NOISE"], line))
            self.fail(f"{name}: {self['REFERENCE']} refused it:", output)
            return None
        with open(os.path.join(folder, "ref.bin"), "rb") as f:
            return f.read()

    def explain(self, folder, name, ours, ref, base):
        """Prints the first difference and the source line that made it."""
        width, records = listing.read(os.path.join(folder, name + ".e"))
        word_bytes = (width + 7) // 8
        common = min(len(ours), len(ref))
        offset = next((i for i in range(common) if ours[i] != ref[i]), common)
        address = base + offset // word_bytes
        if offset == common:
            shorter = "valtoris-asm" if len(ours) < len(ref) else self["REFERENCE"]
            print(f"  the images agree up to address 0x{address:x}; the {shorter} image is "
                  f"shorter ({len(ours)} vs {len(ref)} bytes)")
        else:
            unit = self["UNIT"]
            start = offset - offset % unit

            def value(image):
                word = int.from_bytes(image[start:start + unit].ljust(unit, b"\0"), "little")
                return f"{word:0{2 * unit}x}"

            shown = f"  first difference at address 0x{address:x}: valtoris-asm {value(ours)}, " \
                    f"{self['REFERENCE']} {value(ref)}"
            if self["DISASSEMBLE"]:
                result = self.run(self["DISASSEMBLE"], folder, name=name, start=start,
                                  stop=start + unit)
                lines = [l for l in result.stdout.split("\n") if re.match(r"^ +[0-9a-f]+:\t", l)]
                shown += f" ({lines[0].split(chr(9), 2)[-1].strip() if lines else 'nothing'})"
            print(shown)
        print(f"  {listing.source_line(records, address)}")

    def compare(self):
        self.work = tempfile.mkdtemp(prefix=f"compare-{self.model}-")
        try:
            programs = self.programs()
            for program, example_dir in programs:
                self.compare_one(program, example_dir)
            if not programs:
                self.fail("no programs found")
            differing = self.failures
            for check in self["CHECKS"]:
                if self.run_visible(check) != 0:
                    self.failures += 1
        finally:
            shutil.rmtree(self.work, ignore_errors=True)
        reference = self["REFERENCE"]
        if differing:
            print(f"{self.model}: {differing} failure(s) in {len(programs)} programs "
                  f"compared with {reference}")
        else:
            print(f"{self.model}: all {len(programs)} programs identical to {reference}")
        return 1 if self.failures else 0

    def compare_one(self, program, example_dir):
        name = os.path.splitext(os.path.basename(program))[0]
        folder = os.path.join(self.work, "run", name)
        suffix = 1
        while os.path.exists(folder):
            suffix += 1
            folder = os.path.join(self.work, "run", f"{name}-{suffix}")
        os.makedirs(folder)
        shutil.copy2(program, os.path.join(folder, name + ".a"))
        ours = self.ours(folder, name, example_dir)
        ref = self.reference(folder, name)
        if ours is None or ref is None:
            return
        image, base = self.image(folder, ours)
        if image == ref:
            print(f"ok   {name} ({len(ref)} bytes)")
            return
        self.fail(f"{name}: the images differ")
        self.explain(folder, name, image, ref, base)

    def run_visible(self, step):
        """Runs a check with its output shown as it comes."""
        sys.stdout.flush()
        try:
            return subprocess.run(self.command(step), cwd=self.work,
                                  timeout=STEP_SECONDS).returncode
        except subprocess.TimeoutExpired:
            print(f"FAIL {step[0]} ran longer than {STEP_SECONDS} s")
            return 1


def load_settings(here):
    path = os.path.join(here, "settings.py")
    if not os.path.isfile(path):
        sys.exit(f"{path} is missing: a model comparison's folder holds its settings")
    spec = importlib.util.spec_from_file_location("settings", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    unknown = [key for key in vars(module) if key.isupper() and key not in SETTINGS]
    if unknown:
        sys.exit(f"{here}/settings.py: unknown settings {', '.join(unknown)}")
    return {key: getattr(module, key, default) for key, default in SETTINGS.items()}


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--needs":
        settings = load_settings(os.path.abspath(sys.argv[2]))
        print(" ".join(list(settings["TOOLS"]) + ["--"] + list(settings["PACKAGES"])))
        return 0
    if len(sys.argv) != 3:
        sys.exit(__doc__.split("\n\n")[1])
    return Comparison(sys.argv[1], sys.argv[2]).compare()


if __name__ == "__main__":
    sys.exit(main())
