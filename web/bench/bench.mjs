// Figures of the web page on this machine, printed, never checked against a limit:
//   - cold page load to ready (a fresh browser profile each time, nothing cached);
//   - the delay of a mark after the typing pause on a 1,000-line RV32I program;
//   - the size of the WebAssembly module and the bundle, as served and compressed;
//   - in-browser against native assembling time on a 20,000-line RV32I program.
//
// Usage: node web/bench/bench.mjs [DIST_DIR] [VALTORIS_ASM]   (RUNS=N changes the repeats)
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { brotliCompressSync, gzipSync, constants } from "node:zlib";
import { openBrowser, openPage, waitForCheck } from "../tests/browser.mjs";
import { DIST, ROOT, VALTORIS_ASM } from "../tests/support.mjs";

const dist = process.argv[2] || DIST;
const cli = process.argv[3] || VALTORIS_ASM;
const runs = Number(process.env.RUNS || 5);
const scratch = mkdtempSync(join(tmpdir(), "valtoris-web-bench-"));

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

function generate(lines) {
    const path = join(scratch, `rv32i-${lines}.a`);
    const run = spawnSync("python3", [join(ROOT, "bench", "gen_programs.py"), "rv32i", String(lines), path]);
    if (run.status !== 0) throw new Error(run.stderr.toString());
    return path;
}

function sizes() {
    console.log("\nSizes as served (compressed: gzip -9 / brotli -11)");
    let raw = 0;
    let gzip = 0;
    let brotli = 0;
    for (const file of readdirSync(dist).filter((name) => !name.startsWith(".")).sort()) {
        const bytes = readFileSync(join(dist, file));
        const g = gzipSync(bytes, { level: 9 }).length;
        const b = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
        raw += bytes.length;
        gzip += g;
        brotli += b;
        console.log(`  ${file.padEnd(16)} ${kib(bytes.length).padStart(11)} ${kib(g).padStart(11)} ${kib(b).padStart(11)}`);
    }
    console.log(`  ${"all".padEnd(16)} ${kib(raw).padStart(11)} ${kib(gzip).padStart(11)} ${kib(brotli).padStart(11)}   (goal: 2 MiB compressed)`);
}

async function coldLoad() {
    const times = [];
    for (let i = 0; i < runs; i++) {
        const session = await openBrowser(dist);
        try {
            const page = await openPage(session, "#model=rv32i");
            // From the start of the navigation, as the page's own clock has it.
            times.push(await page.evaluate(() => performance.getEntriesByName("valtoris-ready")[0].startTime));
            await page.close();
        } finally {
            await session.close();
        }
    }
    console.log(
        `\nCold page load to ready (fresh profile; engine answered, example loaded): median ${ms(median(times))} of ${runs}`,
    );
}

// The text of the program editor replaced at once, as a paste would.
async function setProgram(page, text) {
    await page.$eval(
        "#program-editor .cm-content",
        (content, value) => {
            const view = content.cmTile.root.view;
            view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: value } });
        },
        text,
    );
}

async function marksAfterPause(session) {
    const text = readFileSync(generate(1000), "utf8");
    const page = await openPage(session, "#model=rv32i");
    await setProgram(page, text);
    await waitForCheck(page);
    const delays = [];
    for (let i = 0; i < runs; i++) {
        // The last keystroke's time is taken in the page, and so is the mark's arrival.
        await page.click("#program-editor .cm-content");
        await page.keyboard.press("End");
        await page.keyboard.type(" bogus");
        const typed = await page.evaluate(() => performance.now());
        await page.waitForSelector("#program-editor .cm-lintRange-error", { timeout: 30000 });
        const marked = await page.evaluate(() => performance.now());
        delays.push(marked - typed);
        for (let k = 0; k < 6; k++) await page.keyboard.press("Backspace");
        await page.waitForFunction(() => !document.querySelector("#program-editor .cm-lintRange-error"));
        await waitForCheck(page);
    }
    const pause = 300;
    console.log(
        `\nMark after the typing pause, 1,000-line RV32I program: median ${ms(median(delays))} after the last key` +
            ` (${ms(median(delays) - pause)} after the ${pause} ms pause; goal ≤ 100 ms), of ${runs}`,
    );
    await page.close();
}

// The engine's worker driven directly in the page: the load and the assembling as the worker
// times them.
async function browserAssembling(session, program) {
    const page = await openPage(session);
    const text = readFileSync(program, "utf8");
    const times = await page.evaluate(
        async (source, repeats) => {
            const data = await (await fetch("data.json")).json();
            const worker = new Worker("worker.js", { type: "module" });
            let next = 1;
            const ask = (type, request) =>
                new Promise((resolve, reject) => {
                    const id = next++;
                    const listener = ({ data: answer }) => {
                        if (answer.id !== id) return;
                        worker.removeEventListener("message", listener);
                        if (answer.error) reject(new Error(answer.error));
                        else resolve(answer.result);
                    };
                    worker.addEventListener("message", listener);
                    worker.postMessage({ id, type, ...request });
                });
            const rv32i = data.models.find((model) => model.name === "rv32i");
            await ask("init", { models: data.models.map(({ name, file, definition }) => ({ name, file, definition })) });
            const totals = [];
            const assembles = [];
            for (let i = 0; i < repeats; i++) {
                const load = await ask("load", { model: "rv32i", file: rv32i.file });
                const result = await ask("assemble", { text: source, path: "bench.a" });
                if (result.status !== 0) throw new Error(result.console.map((piece) => piece.text).join(""));
                totals.push(load.milliseconds + result.milliseconds);
                assembles.push(result.milliseconds);
            }
            worker.terminate();
            return { totals, assembles };
        },
        text,
        runs,
    );
    await page.close();
    return times;
}

function nativeAssembling(program) {
    const definition = join(ROOT, "models", "rv32i", "rv32i.assembler");
    const times = [];
    for (let i = 0; i < runs; i++) {
        const started = process.hrtime.bigint();
        const run = spawnSync(cli, ["--definition", definition, program]);
        if (run.status !== 0) throw new Error(run.stdout.toString());
        times.push(Number(process.hrtime.bigint() - started) / 1e6);
    }
    return times;
}

async function ratio(session) {
    const program = generate(20000);
    const native = median(nativeAssembling(program));
    const browser = await browserAssembling(session, program);
    const inBrowser = median(browser.totals);
    console.log("\n20,000-line RV32I program, definition load and assembling with the listing:");
    console.log(`  valtoris-asm (whole process)  ${ms(native)}`);
    console.log(`  in the browser (worker)       ${ms(inBrowser)} (assembling alone ${ms(median(browser.assembles))})`);
    console.log(`  ratio browser / native        ${(inBrowser / native).toFixed(2)}`);
}

try {
    console.log(`Web page benchmark: ${dist}, valtoris-asm ${cli}, ${runs} runs each`);
    sizes();
    await coldLoad();
    const session = await openBrowser(dist);
    try {
        await marksAfterPause(session);
        await ratio(session);
    } finally {
        await session.close();
    }
} finally {
    rmSync(scratch, { recursive: true, force: true });
}
