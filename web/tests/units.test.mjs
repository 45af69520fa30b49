// The page's own logic that needs no browser: the machine-code rows read from a listing and
// the colouring of a line by highlighter rules.
import assert from "node:assert/strict";
import { test } from "node:test";
import { classesOfLine, compileRules } from "../src/highlight.js";
import { rowsOfListing, rowText } from "../src/listing.js";
import { ROOT, join, readFileSync } from "./support.mjs";

const golden = (name) => readFileSync(join(ROOT, "tests", "golden", name, "expected.e"), "utf8");

test("a macro call's row sums up its expansion; lines without code have no row", () => {
    const rows = rowsOfListing(golden("macro-parameters-and-automatic-labels-called-twice"));
    assert.deepEqual([...rows.keys()], [9, 10, 11, 12, 13, 14]);
    assert.equal(rowText(rows.get(9)), "0000  03 3E 00 02 C3 00");
    assert.deepEqual(
        rows.get(9).expansion.map((entry) => [rowText(entry), entry.text]),
        [
            ["0000  03 3E", "        LDI     COUNT"],
            ["0002  00", "LP      NOP                     ; becomes __LP_001, __LP_002"],
            ["0003  02 C3", "        JP      LP"],
            ["0005  00", "TARGET  NOP                     ; named by the second argument"],
        ],
    );
    assert.equal(rowText(rows.get(11)), "0007  05 3E 00 09 C3 00");
    assert.deepEqual(rows.get(10), { address: "0006", words: ["00"], expansion: [] });
});

test("continuation lines join their row; a clear output mark is not a word", () => {
    const rows = rowsOfListing(golden("listing-words-per-line-continuation"));
    assert.equal(rowText(rows.get(3)), "003  456 456 003");
    assert.equal(rowText(rows.get(4)), "006  ABC ABC ABC 007 007");
    assert.equal(rowText(rows.get(4), 2), "006  ABC ABC … (5 words)");
    assert.equal(rows.has(5), false);
});

test("colouring: later rules paint over earlier ones; an empty match does not stall", () => {
    const rules = compileRules(
        [
            { source: "\\b(add|addi)\\b", ignoreCase: true },
            { source: "x*", ignoreCase: false },
            { source: "#.*$", ignoreCase: false },
            { source: "(unclosed", ignoreCase: false },
        ],
        "r",
    );
    assert.deepEqual(
        rules.map((rule) => rule.className),
        ["r-0", "r-1", "r-2"],
    );
    const classes = classesOfLine(rules, "ADDI x # add");
    assert.deepEqual(classes.slice(0, 4), ["r-0", "r-0", "r-0", "r-0"]);
    assert.equal(classes[4], null);
    assert.equal(classes[5], "r-1");
    assert.deepEqual(classes.slice(7), ["r-2", "r-2", "r-2", "r-2", "r-2"]);
});

test("a load's messages are cut at each named definition line", async () => {
    const { definitionMessagesOf } = await import("../src/console.js");
    const text =
        "VESK-Syntax error, line 3: Expected ';'.\n  near x\nVESK-Semantic error, line 12: Unknown name.\n\n" +
        "Fatal error in VESK-line 0: ignored\n";
    assert.deepEqual(definitionMessagesOf(text), [
        { line: 3, text: "VESK-Syntax error, line 3: Expected ';'.\n  near x" },
        { line: 12, text: "VESK-Semantic error, line 12: Unknown name.\n\nFatal error in VESK-line 0: ignored" },
    ]);
});
