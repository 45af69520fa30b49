// A static file server for the built page, bound to 127.0.0.1: it serves the files of one
// folder and nothing outside it, with the types browsers need for modules and WebAssembly.
//
// Usage: node tools/serve.mjs FOLDER [PORT]   (port 0 picks a free one; the URL is printed)
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, resolve, sep } from "node:path";

const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
};

export function startServer(folder, port = 0) {
    const root = resolve(folder);
    const server = createServer(async (request, response) => {
        try {
            const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
            let file = resolve(join(root, path));
            if (file !== root && !file.startsWith(root + sep)) throw new Error("outside");
            if ((await stat(file)).isDirectory()) file = join(file, "index.html");
            const body = await readFile(file);
            response.writeHead(200, {
                "Content-Type": TYPES[extname(file)] || "application/octet-stream",
                "Cache-Control": "no-cache",
                "X-Content-Type-Options": "nosniff",
            });
            response.end(request.method === "HEAD" ? undefined : body);
        } catch {
            response.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" });
            response.end("Not found\n");
        }
    });
    return new Promise((done) =>
        server.listen(port, "127.0.0.1", () => done({ server, url: `http://127.0.0.1:${server.address().port}/` })),
    );
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const [folder, port] = process.argv.slice(2);
    if (!folder) {
        console.error("usage: node tools/serve.mjs FOLDER [PORT]");
        process.exit(2);
    }
    const { url } = await startServer(folder, Number(port || 0));
    console.log(`Serving ${resolve(folder)} at ${url} (Ctrl+C stops)`);
}
