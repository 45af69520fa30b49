// The page's side of the engine's worker: requests as promises, answered in order. A request
// that takes too long (a definition whose code never ends, say) costs the worker: it is
// stopped and a fresh one started, so that the page always stays usable. So does a worker
// whose module trapped.
const TIME_LIMIT_MS = 60000;

export class EngineTimeout extends Error {}

export class Engine {
    constructor(models) {
        this.models = models;
        this.nextId = 1;
        this.pending = new Map();
        this.lastLoad = null;
        this.ready = this.start();
    }

    start() {
        this.worker = new Worker(new URL("./worker.js", import.meta.url), { type: "module" });
        this.worker.onmessage = ({ data }) => {
            const request = this.pending.get(data.id);
            if (!request) return;
            this.pending.delete(data.id);
            clearTimeout(request.timer);
            if (data.error !== undefined) request.reject(new Error(`The engine failed: ${data.error}`));
            else request.resolve(data.result);
            if (data.crashed) this.restart(null);
        };
        const models = this.models.map(({ name, file, definition }) => ({ name, file, definition }));
        return this.send("init", { models }, false).then((result) => {
            this.formats = result.formats;
            return result;
        });
    }

    send(type, request, waitForReady = true) {
        const go = () =>
            new Promise((resolve, reject) => {
                const id = this.nextId++;
                const timer = setTimeout(() => this.restart(id), TIME_LIMIT_MS);
                this.pending.set(id, { resolve, reject, timer });
                this.worker.postMessage({ id, type, ...request });
            });
        return waitForReady ? this.ready.then(go) : go();
    }

    // Every request still open fails; the new worker gets the last definition again.
    restart(id) {
        this.worker.terminate();
        for (const [pendingId, request] of this.pending) {
            clearTimeout(request.timer);
            request.reject(
                new EngineTimeout(
                    pendingId === id
                        ? `The engine did not answer within ${TIME_LIMIT_MS / 1000} s and was restarted.`
                        : "The engine was restarted.",
                ),
            );
        }
        this.pending.clear();
        // A shipped model is loaded again; a definition of the user's may be what hung.
        const reload = this.lastLoad && this.lastLoad.model ? this.lastLoad : null;
        this.ready = this.start().then((result) =>
            reload ? this.send("load", reload, false).then(() => result) : result,
        );
        if (this.onRestart) this.onRestart(reload !== null);
    }

    load(definition) {
        this.lastLoad = definition;
        return this.send("load", definition);
    }

    check(text, path) {
        return this.send("check", { text, path });
    }

    assemble(text, path) {
        return this.send("assemble", { text, path });
    }

    exportImage(options) {
        return this.send("exportImage", options);
    }
}
