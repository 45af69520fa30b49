// Screenshots of the built page in headless Chromium, light and dark: the RV32I example with
// a mistake typed into it (its mark and tool tip), assembled once before so that the console
// has text.
//
// Usage: node tools/screenshots.mjs [DIST_DIR] [OUTPUT_DIR]   (default web/dist, build/screenshots)
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { openBrowser, openPage, waitForCheck } from "../tests/browser.mjs";
import { DIST, ROOT } from "../tests/support.mjs";

const dist = process.argv[2] || DIST;
const out = process.argv[3] || join(ROOT, "build", "screenshots");
mkdirSync(out, { recursive: true });

const session = await openBrowser(dist);
try {
    for (const scheme of ["light", "dark"]) {
        const page = await openPage(session, "#model=rv32i", { scheme, width: 1280, height: 860 });
        await waitForCheck(page);
        await page.click("#assemble");
        await page.waitForFunction(() => document.body.dataset.assembled !== undefined);
        await page.click("#program-editor .cm-content");
        await page.keyboard.down("Control");
        await page.keyboard.press("Home");
        await page.keyboard.up("Control");
        for (let i = 1; i < 11; i++) await page.keyboard.press("ArrowDown");
        await page.keyboard.press("End");
        await page.keyboard.type("\n    addi a0, a1, 5000");
        await page.waitForSelector("#program-editor .cm-lintRange-error");
        await waitForCheck(page);
        await page.hover("#program-editor .cm-lintRange-error");
        await page.waitForSelector(".cm-tooltip-lint");
        const file = join(out, `web-page-${scheme}.png`);
        await page.screenshot({ path: file });
        console.log(file);
        await page.close();
    }
} finally {
    await session.close();
}
