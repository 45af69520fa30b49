// Starting headless Chromium (Debian's) on the built page for the browser tests and the
// benchmark: a local server on 127.0.0.1, a fresh profile, downloads into a folder.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";
import { startServer } from "../tools/serve.mjs";

// Flags that keep a headless Chromium, run as root on a machine without a network, from
// reaching out or waiting for what it cannot have.
export const CHROMIUM_FLAGS = [
    "--headless=new",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-dev-shm-usage",
];

export async function openBrowser(distDir) {
    const { server, url } = await startServer(distDir, 0);
    const profile = mkdtempSync(join(tmpdir(), "valtoris-chromium-"));
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
        headless: true,
        args: [...CHROMIUM_FLAGS, `--user-data-dir=${profile}`],
        protocolTimeout: 120000,
    });
    return {
        url,
        browser,
        async close() {
            await browser.close();
            server.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}

// A page of the site with its console errors collected, ready once the engine answers.
export async function openPage(session, fragment = "", { scheme = "light", width = 1280, height = 900 } = {}) {
    const page = await session.browser.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(String(error)));
    page.on("console", (message) => {
        if (message.type() === "error") errors.push(message.text());
    });
    await page.setViewport({ width, height });
    await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
    await page.goto(session.url + fragment);
    await page.waitForFunction(() => window.valtorisReady === true, { timeout: 60000 });
    page.errors = errors;
    return page;
}

// Downloads of a page go to `folder`; `take(name)` waits for a finished file, returns its bytes
// and removes it, so that the next download of the same name keeps its name.
export async function downloadsInto(page, folder) {
    const cdp = await page.createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder, eventsEnabled: true });
    const { existsSync, readFileSync, rmSync } = await import("node:fs");
    return {
        async take(name, timeoutMs = 20000) {
            const file = join(folder, name);
            const deadline = Date.now() + timeoutMs;
            while (!existsSync(file)) {
                if (Date.now() > deadline) throw new Error(`no download ${name} within ${timeoutMs} ms`);
                await new Promise((resolve) => setTimeout(resolve, 50));
            }
            const bytes = readFileSync(file);
            rmSync(file);
            return bytes;
        },
    };
}

// Waits until the live check of the current text has been shown.
export async function waitForCheck(page) {
    await page.waitForFunction(
        () =>
            document.body.dataset.checking === undefined &&
            document.body.dataset.checkedEdit !== undefined &&
            document.body.dataset.checkedEdit === (document.body.dataset.edits ?? document.body.dataset.checkedEdit),
        { timeout: 30000 },
    );
}

// The machine-code column's text level with each program line in view, by line number.
export async function machineCodeByLine(page) {
    return page.evaluate(() => {
        const byTop = new Map();
        for (const element of document.querySelectorAll("#program-editor .cm-machine-code .cm-gutterElement")) {
            if (element.style.visibility === "hidden") continue;
            byTop.set(Math.round(element.getBoundingClientRect().top), element.textContent);
        }
        const numbers = document.querySelectorAll("#program-editor .cm-lineNumbers .cm-gutterElement");
        const result = {};
        for (const number of numbers) {
            const line = Number(number.textContent);
            const top = Math.round(number.getBoundingClientRect().top);
            if (line > 0 && byTop.has(top)) result[line] = byTop.get(top);
        }
        return result;
    });
}
