// The page as a user meets it: live marks and the machine-code column while typing, keyboard
// only use, console links, definitions with errors, shared links and the two schemes.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { machineCodeByLine, openBrowser, openPage, waitForCheck } from "./browser.mjs";
import { ROOT, copyExample, data, join, packForLink, readFileSync, runCli, scratchFolder, writeFileSync, DIST } from "./support.mjs";

let session;
const scratch = scratchFolder();

before(async () => {
    session = await openBrowser(DIST);
});

after(async () => {
    await session?.close();
});

const consoleText = (page) => page.$eval("#console", (console) => console.textContent);
const editorText = (page, id) =>
    page.$eval(`#${id} .cm-content`, (content) => content.cmTile.root.view.state.doc.toString());

// The line of the cursor in an editor, as its active line number shows it.
const cursorLine = (page, id) =>
    page.$eval(`#${id} .cm-lineNumbers .cm-activeLineGutter`, (element) => Number(element.textContent));

// Puts the cursor at the end of program line `line` by keyboard.
async function cursorToEndOf(page, line) {
    await page.click("#program-editor .cm-content");
    await page.keyboard.down("Control");
    await page.keyboard.press("Home");
    await page.keyboard.up("Control");
    for (let i = 1; i < line; i++) await page.keyboard.press("ArrowDown");
    await page.keyboard.press("End");
}

// Rows of a listing as the column shows them: "ADDRESS  WORDS" for the lines of the file
// itself, continuation lines included.
function listingRows(listing) {
    const rows = {};
    let last = null;
    for (const line of listing.toString("utf8").split("\n")) {
        const more = /^\| +([0-9A-F ]+?) *$/.exec(line);
        if (more && last !== null) {
            rows[last] += ` ${more[1]}`;
            continue;
        }
        const match = /^<(\d+),0>\t([0-9A-F]+)[ !] ([0-9A-F ]+?) *;/.exec(line);
        last = match ? Number(match[1]) : null;
        if (match) rows[last] = `${match[2]}  ${match[3]}`;
    }
    return rows;
}

test("a mark appears while typing and clears on undo; the column follows the listing", async () => {
    const page = await openPage(session, "#model=rv32i");
    await waitForCheck(page);
    const folder = copyExample(scratch, "rv32i", "rv32i-live");
    const program = join(folder, "primes.a");
    const expected = listingRows(runCli(program).listing);
    const shown = await machineCodeByLine(page);
    const compared = Object.keys(shown).filter((line) => expected[line] !== undefined);
    assert.ok(compared.length >= 10, `rows in view: ${JSON.stringify(shown)}`);
    for (const line of compared) {
        // A long row (a string, a table) is cut after eight words and says how many it has.
        const [address, words] = expected[line].split("  ");
        const all = words.split(" ");
        const cut = all.length > 8 ? `${address}  ${all.slice(0, 8).join(" ")} … (${all.length} words)` : expected[line];
        assert.equal(shown[line], cut, `line ${line}`);
    }

    // The same edit on disk tells the exact console text of the message.
    const lines = readFileSync(program, "utf8").split("\n");
    lines.splice(12, 0, "    bogus a0");
    writeFileSync(program, lines.join("\n"));
    const cli = runCli(program);
    const message = cli.stdout.split("\n").find((text) => text.startsWith("Error in line 13:"));
    assert.ok(message, cli.stdout);

    await cursorToEndOf(page, 12);
    await page.keyboard.type("\n    bogus a0");
    await page.waitForSelector("#program-editor .cm-lintRange-error");
    await page.waitForSelector("#program-editor .cm-lint-marker-error");
    await waitForCheck(page);
    assert.equal(await page.$eval("#mark-count", (count) => count.textContent), "1 error");
    assert.equal((await machineCodeByLine(page))[1], "not assembled");

    await page.hover("#program-editor .cm-lintRange-error");
    await page.waitForSelector(".cm-tooltip-lint");
    assert.equal(await page.$eval(".cm-tooltip-lint .cm-diagnosticText", (text) => text.textContent), message);

    await page.keyboard.down("Control");
    await page.keyboard.press("z");
    await page.keyboard.up("Control");
    await page.waitForFunction(() => !document.querySelector("#program-editor .cm-lintRange-error"));
    await waitForCheck(page);
    assert.equal(await page.$eval("#mark-count", (count) => count.textContent), "");
    assert.equal((await machineCodeByLine(page))[10], expected[10]);
    assert.deepEqual(page.errors, []);
});

test("keyboard only: choose a model, assemble, follow a console link, leave the editor", async () => {
    const page = await openPage(session, "#model=toy");
    await waitForCheck(page);
    const tabTo = async (matches, limit = 40) => {
        for (let i = 0; i < limit; i++) {
            await page.keyboard.press("Tab");
            if (await page.evaluate(matches)) return;
        }
        assert.fail("not reached with Tab");
    };
    await tabTo(() => document.activeElement.id === "model");
    const models = data().models;
    const before = await page.$eval("#model", (select) => select.value);
    await page.keyboard.press("ArrowDown");
    const chosen = await page.$eval("#model", (select) => select.value);
    assert.notEqual(chosen, before);
    const model = models.find((candidate) => candidate.name === chosen);
    await page.waitForFunction(
        (title) => document.getElementById("processor-status").textContent === `Processor: ${title}`,
        {},
        model.title,
    );
    assert.equal(await editorText(page, "program-editor"), model.examples[0].text);

    await tabTo(() => document.activeElement.classList.contains("cm-content") &&
        document.activeElement.closest("#program-editor") !== null);
    await page.keyboard.down("Control");
    await page.keyboard.press("End");
    await page.keyboard.up("Control");
    await page.keyboard.type("\n    no_such_mnemonic\n");
    await page.keyboard.down("Control");
    await page.keyboard.press("Enter");
    await page.keyboard.up("Control");
    await page.waitForFunction(() => document.getElementById("console").textContent.includes("Assembling failed"));
    const lineCount = model.examples[0].text.split("\n").length + 1;
    assert.match(await consoleText(page), new RegExp(`^Error in line ${lineCount}: `));

    // The error's link is reached with Tab from the editor and followed with Enter.
    await tabTo(() => document.activeElement.classList.contains("console-link"), 60);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), `Error in line ${lineCount}:`);
    await page.keyboard.press("Enter");
    assert.equal(await cursorLine(page, "program-editor"), lineCount);
    assert.ok(await page.evaluate(() => document.activeElement.closest("#program-editor") !== null));
});

test("a definition with an error: its message links to the line in the definition", async () => {
    const toy = readFileSync(join(ROOT, "models", "toy", "toy.vsk"), "utf8").split("\n");
    const broken = toy.findIndex((line) => /setProcessorName/.test(line));
    toy[broken] = toy[broken].replace(";", "");
    const definition = toy.join("\n");
    const program = readFileSync(join(ROOT, "examples", "simple", "program.a"), "utf8");
    const page = await openPage(session, `#model=toy&definition=${packForLink(definition)}&program=${packForLink(program)}`);
    await page.waitForFunction(() => document.getElementById("console").textContent.includes("VESK-"));

    const folder = join(scratchFolder(), "broken");
    await import("node:fs").then(({ mkdirSync }) => mkdirSync(folder));
    writeFileSync(join(folder, "broken.vsk"), definition);
    const { execFileSync } = await import("node:child_process");
    let expected = "";
    try {
        execFileSync(process.env.VALTORIS_ASM || join(ROOT, "build", "bin", "valtoris-asm"), ["--check", join(folder, "broken.vsk")]);
    } catch (error) {
        expected = error.stdout.toString("utf8");
    }
    assert.equal(await consoleText(page), expected);
    assert.equal(await page.$eval("#processor-status", (status) => status.textContent), "No definition loaded");
    assert.equal(await editorText(page, "program-editor"), program);

    const link = await page.$("#console .console-link");
    const line = Number(/line (\d+)/.exec(await page.evaluate((element) => element.textContent, link))[1]);
    await link.click();
    assert.equal(await cursorLine(page, "definition-editor"), line);
    assert.ok(await page.$("#definition-editor .cm-lint-marker-error"));

    // Mended in the page and loaded again with Ctrl+Enter.
    await page.$eval(
        "#definition-editor .cm-content",
        (content, text) => {
            const view = content.cmTile.root.view;
            view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
        },
        readFileSync(join(ROOT, "models", "toy", "toy.vsk"), "utf8"),
    );
    await page.click("#definition-editor .cm-content");
    await page.keyboard.down("Control");
    await page.keyboard.press("Enter");
    await page.keyboard.up("Control");
    await page.waitForFunction(() => document.getElementById("processor-status").textContent === "Processor: TOY");
    assert.equal(await consoleText(page), "Assembler for TOY is ready\n");
});

test("shared links restore the model and the program; a model alone opens its example", async () => {
    const page = await openPage(session, "#model=mos6502");
    await waitForCheck(page);
    await cursorToEndOf(page, 1);
    await page.keyboard.type(" and a shared edit");
    const edited = await editorText(page, "program-editor");
    await page.click("#share");
    const link = await page.$eval("#share-link", (input) => input.value);
    assert.match(link, /#model=mos6502&name=countdown\.a&program=[A-Za-z0-9_-]+$/);

    const opened = await openPage(session, link.slice(link.indexOf("#")));
    assert.equal(await editorText(opened, "program-editor"), edited);
    assert.equal(await opened.$eval("#model", (select) => select.value), "mos6502");
    assert.equal(await opened.$eval("#file-name", (input) => input.value), "countdown.a");

    for (const model of data().models) {
        const example = await openPage(session, `#model=${model.name}`);
        assert.equal(await editorText(example, "program-editor"), model.examples[0].text, model.name);
        assert.equal(await example.$eval("#file-name", (input) => input.value), model.examples[0].file);
        await example.close();
    }

    const cut = await openPage(session, link.slice(link.indexOf("#"), -6));
    assert.match(await consoleText(cut), /\nThe link could not be read; it may have been cut short\.\n$/);
    assert.equal(await editorText(cut, "program-editor"), data().models.find((m) => m.name === "mos6502").examples[0].text);
});

test("light and dark schemes, chosen or from the system", async () => {
    const luminance = (page, selector) =>
        page.$eval(selector, (element) => {
            const [r, g, b] = getComputedStyle(element).backgroundColor.match(/\d+/g).map(Number);
            return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
        });
    const keywordColour = (page) =>
        page.$eval("#program-editor .cm-line span[class^='hl-']", (span) => getComputedStyle(span).color);

    const light = await openPage(session, "#model=rv32i", { scheme: "light" });
    assert.equal(await light.$eval("html", (html) => html.dataset.theme), "light");
    assert.ok((await luminance(light, "body")) > 0.8);
    const lightKeyword = await keywordColour(light);

    const dark = await openPage(session, "#model=rv32i", { scheme: "dark" });
    assert.equal(await dark.$eval("html", (html) => html.dataset.theme), "dark");
    assert.ok((await luminance(dark, "body")) < 0.2);
    assert.ok((await luminance(dark, "#program-editor .cm-editor")) < 0.2);
    assert.notEqual(await keywordColour(dark), lightKeyword);

    await dark.select("#scheme", "light");
    assert.equal(await dark.$eval("html", (html) => html.dataset.theme), "light");
    assert.ok((await luminance(dark, "body")) > 0.8);
});

test("a file name cannot put the program in place of the page's own files", async () => {
    const page = await openPage(session, "#model=toy");
    await page.$eval("#file-name", (input) => {
        input.value = "../app/models/toy/toy.vsk";
        input.dispatchEvent(new Event("change", { bubbles: true }));
    });
    await page.click("#assemble");
    await page.waitForFunction(() => document.getElementById("console").textContent !== "");
    assert.equal(await consoleText(page), "The engine failed: the file name may not lie in /app\n");

    await page.select("#model", "rv32i");
    await page.select("#model", "toy");
    await page.waitForFunction(() => document.getElementById("processor-status").textContent === "Processor: TOY");
    await page.click("#assemble");
    await page.waitForFunction(() => document.getElementById("console").textContent.includes("Output file"));
    assert.equal(await consoleText(page), "Output file successfully generated!\n");
});
