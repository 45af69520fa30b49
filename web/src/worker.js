// The engine's thread: the WebAssembly module with one session, fed by the page's requests
// one at a time. Definitions and programs are files of the module's in-memory file system.
import createValtoris from "./valtoris.mjs";

const APPLICATION_DIR = "/app";
const USER_DEFINITION = "/definitions/definition.vsk";
const PROGRAM_DIR = "/programs";

let module = null;
let session = null;

function makeFolders(path) {
    let folder = "";
    for (const part of path.split("/").slice(0, -1)) {
        if (part === "") continue;
        folder += "/" + part;
        if (!module.FS.analyzePath(folder).exists) module.FS.mkdir(folder);
    }
}

// An absolute path without "." and ".." steps.
function normalise(path) {
    const parts = [];
    for (const part of path.split("/")) {
        if (part === "" || part === ".") continue;
        if (part === "..") parts.pop();
        else parts.push(part);
    }
    return "/" + parts.join("/");
}

function writeFile(path, text) {
    makeFolders(path);
    module.FS.writeFile(path, text);
}

const handlers = {
    async init({ models }) {
        module = await createValtoris();
        for (const model of models) {
            writeFile(`${APPLICATION_DIR}/models/${model.name}/${model.file}`, model.definition);
        }
        makeFolders(`${PROGRAM_DIR}/x`);
        module.FS.chdir(PROGRAM_DIR);
        session = new module.Session(APPLICATION_DIR);
        return { formats: module.exportFormats() };
    },

    // A shipped model by name, or a definition text of the user's.
    load({ model, file, text }) {
        let path = USER_DEFINITION;
        if (model) {
            path = `${APPLICATION_DIR}/models/${model}/${file}`;
        } else {
            writeFile(path, text);
        }
        return session.loadDefinition(path);
    },

    check({ text, path }) {
        return session.check(text, path);
    },

    assemble({ text, path }) {
        const absolute = normalise(path.startsWith("/") ? path : `${PROGRAM_DIR}/${path}`);
        // The program and its listing must not take the place of the page's own files.
        for (const own of [APPLICATION_DIR, USER_DEFINITION.slice(0, USER_DEFINITION.lastIndexOf("/"))]) {
            if (absolute === own || absolute.startsWith(own + "/")) {
                throw new Error(`the file name may not lie in ${own}`);
            }
        }
        writeFile(absolute, text);
        return session.assemble(path);
    },

    exportImage({ format, fill, bigEndianWords, memhWholeWords, symbolBase }) {
        return session.exportImage(format, fill, bigEndianWords, memhWholeWords, symbolBase);
    },
};

self.onmessage = async ({ data }) => {
    const { id, type, ...request } = data;
    try {
        const started = performance.now();
        const result = await handlers[type](request);
        result.milliseconds = performance.now() - started;
        const transfer = result.bytes ? [result.bytes.buffer] : [];
        self.postMessage({ id, result }, transfer);
    } catch (error) {
        // A trap (the browser's stack exhausted by a definition's deep recursion, say) leaves
        // the module in no state to go on; the page then starts a fresh worker.
        const crashed = error instanceof WebAssembly.RuntimeError || error instanceof RangeError;
        self.postMessage({ id, crashed, error: String(error && error.message ? error.message : error) });
    }
};
