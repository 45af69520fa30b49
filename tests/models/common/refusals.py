"""Lines a model must refuse, each with the exact message it must print.

The byte comparison cannot see a range check that a model lacks or a restriction it lost: the
reference assembler does not assemble such lines at all. So each case is a short program that
valtoris-asm must end with exit status 1, printing the expected text, and a model may also
check what its reference assembler does with the same program.
"""
import os
import subprocess
import tempfile


class Case:
    """A program (its lines) and the text valtoris-asm must print for it: a part of its
    output, or with whole_output its whole output after the definition's "ready" line."""

    def __init__(self, name, lines, expected, whole_output=False):
        self.name = name
        self.text = "\n".join(lines).rstrip("\n") + "\n"
        self.expected = expected
        self.whole_output = whole_output

    def printed(self, output):
        if self.whole_output:
            return "\n".join(output.split("\n")[1:]).rstrip("\n") == self.expected.rstrip("\n")
        return self.expected in output


def indented(text):
    return "    " + text.rstrip("\n").replace("\n", "\n    ")


def check(asm, model, cases, reference=None):
    """Runs every case through valtoris-asm with the model. reference(case, program) may add
    what is wrong with the reference's answer to the same program file (None when it is
    right). Prints a line per case and returns the exit status."""
    asm, model = os.path.abspath(asm), os.path.abspath(model)
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for number, case in enumerate(cases, 1):
            folder = os.path.join(work, str(number))
            os.makedirs(folder)
            program = os.path.join(folder, "case.a")
            with open(program, "w", encoding="ascii") as f:
                f.write(case.text)
            run = subprocess.run([asm, "--definition", model, program], cwd=folder,
                                 capture_output=True, text=True, timeout=60)
            problems = []
            if run.returncode != 1 or not case.printed(run.stdout):
                problems.append(f"expected exit status 1 and:\n{indented(case.expected)}\n"
                                f"got exit status {run.returncode} and:\n{indented(run.stdout)}")
            problem = reference(case, program) if reference else None
            if problem:
                problems.append(problem)
            if problems:
                failures += 1
                print(f"FAIL refused: {case.name}")
                for problem in problems:
                    print(indented(problem))
            else:
                print(f"ok   refused: {case.name}")
    if not cases:
        print("FAIL no refused lines found")
        return 1
    print(f"refused lines: {len(cases) - failures} of {len(cases)} as expected")
    return 1 if failures else 0
