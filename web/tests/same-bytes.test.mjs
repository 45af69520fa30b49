// Every shipped example assembled in the browser gives what valtoris-asm gives: the console
// text, the listing and each export format, byte for byte.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { downloadsInto, openBrowser, openPage } from "./browser.mjs";
import { DIST, copyExample, data, join, readFileSync, runCli, scratchFolder } from "./support.mjs";

let session;
let page;
let downloads;
const scratch = scratchFolder();

before(async () => {
    session = await openBrowser(DIST);
    page = await openPage(session);
    downloads = await downloadsInto(page, scratch);
});

after(async () => {
    await session?.close();
});

async function setInput(selector, value) {
    await page.$eval(
        selector,
        (input, text) => {
            input.value = text;
            input.dispatchEvent(new Event("change", { bubbles: true }));
        },
        value,
    );
}

async function chooseExample(model, example) {
    await page.select("#model", model.name);
    await page.waitForFunction(
        (title) => document.getElementById("processor-status").textContent === `Processor: ${title}`,
        {},
        model.title,
    );
    if ((await page.$eval("#example", (select) => select.value)) !== example.name) {
        await page.select("#example", example.name);
    }
    await page.waitForFunction(
        (file) => document.getElementById("file-name").value === file,
        {},
        example.file,
    );
}

// Assembles in the page as the program at `path`; returns the console text.
async function assembleAs(path) {
    await setInput("#file-name", path);
    const before = await page.evaluate(() => Number(document.body.dataset.assembled || 0));
    await page.click("#assemble");
    await page.waitForFunction((count) => Number(document.body.dataset.assembled || 0) > count, {}, before);
    return page.$eval("#console", (console) => console.textContent);
}

async function downloadImage(format, name) {
    await page.select("#export-format", format);
    await page.click("#download-image");
    return downloads.take(name);
}

const formats = [
    ["bin", ".bin"],
    ["ihex", ".hex"],
    ["memh", ".mem"],
    ["logisim", ".lgs"],
    ["c", ".h"],
];

for (const model of data().models) {
    for (const example of model.examples) {
        test(`${model.name} example ${example.name}`, async () => {
            const folder = copyExample(scratch, example.folder);
            const program = join(folder, example.file);
            const stem = example.file.replace(/\.[^.]*$/, "");
            await chooseExample(model, example);

            const cli = runCli(program);
            assert.equal(cli.status, 0, cli.stdout);
            const consoleText = await assembleAs(program);
            // The page's console shows the load on its own; the assembling's text follows it.
            assert.equal(consoleText, cli.stdout.replace(/^Assembler for .* is ready\n/, ""));

            await page.click("#download-listing");
            assert.deepEqual(await downloads.take(`${stem}.e`), cli.listing);

            for (const [format, extension] of formats) {
                runCli(program, ["--format", format]);
                const expected = readFileSync(join(folder, stem + extension));
                assert.deepEqual(await downloadImage(format, stem + extension), expected, format);
            }
        });
    }
}

test("export options: gap fill, word order and memh words as on the command line", async () => {
    const model = data().models.find((candidate) => candidate.name === "avr");
    const example = model.examples[0];
    const folder = copyExample(scratch, example.folder, "avr-options");
    const program = join(folder, example.file);
    const stem = example.file.replace(/\.[^.]*$/, "");
    await chooseExample(model, example);
    await assembleAs(program);
    await page.click("details.options summary");
    await setInput("#fill", "a5");
    await page.select("#word-order", "big");
    await page.select("#memh-width", "word");

    runCli(program, ["--format", "bin", "--fill", "a5", "--word-order", "big"]);
    assert.deepEqual(await downloadImage("bin", `${stem}.bin`), readFileSync(join(folder, `${stem}.bin`)));
    runCli(program, ["--format", "memh", "--memh-width", "word", "--word-order", "big"]);
    assert.deepEqual(await downloadImage("memh", `${stem}.mem`), readFileSync(join(folder, `${stem}.mem`)));

    await setInput("#fill", "1x");
    await page.click("#download-image");
    await page.waitForFunction(() => document.getElementById("console").textContent.includes("gap fill"));
    assert.match(
        await page.$eval("#console", (console) => console.textContent),
        /The gap fill must be a byte in hexadecimal \(00 to FF\), not '1x'\./,
    );
});
