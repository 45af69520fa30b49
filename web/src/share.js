// Shareable links: the URL fragment names the model (or carries the definition) and the
// program, compressed (raw deflate, base64url), so that opening the link restores both.
async function transform(bytes, stream) {
    const piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
}

export async function pack(text) {
    const bytes = await transform(new TextEncoder().encode(text), new CompressionStream("deflate-raw"));
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
        binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

export async function unpack(packed) {
    const base64 = packed.replace(/-/g, "+").replace(/_/g, "/");
    const binary = atob(base64 + "=".repeat((4 - (base64.length % 4)) % 4));
    const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    const text = await transform(bytes, new DecompressionStream("deflate-raw"));
    return new TextDecoder("utf-8", { fatal: true }).decode(text);
}

// {model, example, name, definition, program}: the texts still packed.
export function readFragment(hash) {
    const parameters = new URLSearchParams(hash.replace(/^#/, ""));
    const state = {};
    for (const key of ["model", "example", "name", "definition", "program"]) {
        if (parameters.has(key)) state[key] = parameters.get(key);
    }
    return state;
}

export async function makeFragment({ model, definition, name, program }) {
    const parameters = new URLSearchParams();
    if (definition !== undefined) parameters.set("definition", await pack(definition));
    else parameters.set("model", model);
    if (name) parameters.set("name", name);
    parameters.set("program", await pack(program));
    return "#" + parameters.toString();
}
