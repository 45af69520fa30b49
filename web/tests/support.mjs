// What the browser tests share besides the browser: the tree, valtoris-asm and its outputs
// for a program copied into a folder of its own.
import { execFileSync, spawnSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateRawSync } from "node:zlib";

export const ROOT = fileURLToPath(new URL("../..", import.meta.url));
export const DIST = process.env.WEB_DIST || join(ROOT, "web", "dist");
export const VALTORIS_ASM = process.env.VALTORIS_ASM || join(ROOT, "build", "bin", "valtoris-asm");

export function scratchFolder() {
    return mkdtempSync(join(tmpdir(), "valtoris-web-"));
}

// The example folder `name` copied into `scratch` (as `copyName`); returns the copy.
export function copyExample(scratch, name, copyName = name) {
    const folder = join(scratch, copyName);
    cpSync(join(ROOT, "examples", name), folder, { recursive: true });
    return folder;
}

// valtoris-asm on `program` with `args`: {status, stdout, listing}.
export function runCli(program, args = []) {
    const run = spawnSync(VALTORIS_ASM, [...args, program], { encoding: "buffer" });
    if (run.error) throw run.error;
    let listing = null;
    try {
        listing = readFileSync(program.slice(0, -1) + "e");
    } catch {
        // No listing for a failed assembling.
    }
    return { status: run.status, stdout: run.stdout.toString("utf8"), listing };
}

export function readJson(path) {
    return JSON.parse(readFileSync(path, "utf8"));
}

export const data = () => readJson(join(DIST, "data.json"));

// A text packed as the page packs it for links.
export function packForLink(text) {
    return deflateRawSync(Buffer.from(text, "utf8")).toString("base64url");
}

export { execFileSync, readFileSync, readdirSync, writeFileSync, join };
