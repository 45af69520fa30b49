// Puts the page together in the output folder: the bundled scripts, the page and its style,
// the WebAssembly module and the data gathered from the tree. Every highlighter rule must
// compile as a browser regular expression, so that no shipped colouring is lost unseen.
//
// Usage: node tools/bundle.mjs WASM_DIR DATA_JSON OUTPUT_DIR
import { build } from "esbuild";
import { copyFileSync, mkdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const [wasmDir, dataFile, outDir] = process.argv.slice(2);
if (!outDir) {
    console.error("usage: node tools/bundle.mjs WASM_DIR DATA_JSON OUTPUT_DIR");
    process.exit(2);
}
const source = join(dirname(fileURLToPath(import.meta.url)), "..", "src");

const data = JSON.parse(readFileSync(dataFile, "utf8"));
const failures = [];
const highlighters = { ...data.highlighters, "definitions/vesk": data.definitionHighlighter };
for (const [name, highlighter] of Object.entries(highlighters)) {
    for (const rule of highlighter ? highlighter.rules : []) {
        try {
            new RegExp(rule.source, "g");
        } catch (error) {
            failures.push(`${name}: ${rule.source}: ${error.message}`);
        }
    }
}
if (failures.length > 0) {
    console.error("Highlighter rules that the browser cannot use:\n  " + failures.join("\n  "));
    process.exit(1);
}

mkdirSync(outDir, { recursive: true });
await build({
    entryPoints: [join(source, "main.js"), join(source, "worker.js")],
    outdir: outDir,
    bundle: true,
    format: "esm",
    minify: true,
    sourcemap: false,
    target: ["chrome100", "firefox115", "safari16"],
    external: ["./valtoris.mjs"],
    logLevel: "warning",
});
for (const file of ["index.html", "style.css"]) copyFileSync(join(source, file), join(outDir, file));
for (const file of ["valtoris.mjs", "valtoris.wasm"]) copyFileSync(join(wasmDir, file), join(outDir, file));
copyFileSync(dataFile, join(outDir, "data.json"));
