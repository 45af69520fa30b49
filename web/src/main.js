// The page: choose a model or bring a definition, edit a program with the model's colouring,
// see its messages and machine code while typing, assemble it as the command-line tool does,
// download the listing and the images, and share it all as a link.
import { defaultKeymap, history as editHistory, historyKeymap } from "@codemirror/commands";
import { EditorState, Compartment, RangeSet } from "@codemirror/state";
import {
    EditorView,
    GutterMarker,
    ViewPlugin,
    drawSelection,
    gutter,
    highlightActiveLine,
    highlightActiveLineGutter,
    keymap,
    lineNumbers,
} from "@codemirror/view";
import { lintGutter, lintKeymap, setDiagnostics } from "@codemirror/lint";
import { highlightSelectionMatches, searchKeymap } from "@codemirror/search";
import { Engine } from "./engine.js";
import { compileRules, highlighting, setHighlightRules, styleSheetOf } from "./highlight.js";
import { rowsOfListing, rowText } from "./listing.js";
import { appendPieces, definitionMessagesOf } from "./console.js";
import { makeFragment, readFragment, unpack } from "./share.js";

// The typing pause after which the program is checked.
const PAUSE_MS = 300;
// The model a page opened without a link shows: the one the README walks through.
const DEFAULT_MODEL = "rv32i";
// Words shown in the machine-code column and in its tool tip before a long row is cut.
const COLUMN_WORDS = 8;
const TITLE_WORDS = 64;

const $ = (id) => document.getElementById(id);

const page = {
    data: null,
    engine: null,
    // {model} for a shipped model or {text} for the user's own definition.
    definition: null,
    definitionLoaded: false,
    edits: 0,
    checking: false,
    pauseTimer: null,
    lastAssembled: null,
};

// Until every part of the page is ready, tests and users see "Loading the engine…".
window.valtorisReady = false;

function status(text) {
    $("processor-status").textContent = text;
}

// The machine-code column: one marker per line that has code, plain DOM text.
class CodeMarker extends GutterMarker {
    constructor(text, title) {
        super();
        this.text = text;
        this.title = title;
    }
    eq(other) {
        return other.text === this.text && other.title === this.title;
    }
    toDOM() {
        const element = document.createElement("span");
        element.textContent = this.text;
        if (this.title) element.title = this.title;
        return element;
    }
}

const codeMarkers = new Compartment();

function machineCodeColumn(markers) {
    return gutter({
        class: "cm-machine-code",
        side: "after",
        markers: () => markers,
        initialSpacer: () => new CodeMarker("0000  00 00 00 00", ""),
    });
}

// Gutters are hidden from screen readers; this one carries text that they should read.
const readableCodeColumn = ViewPlugin.fromClass(
    class {
        constructor(view) {
            this.update({ view });
        }
        update({ view }) {
            const after = view.dom.querySelector(".cm-gutters-after");
            if (after && after.getAttribute("aria-hidden") === "true") {
                after.removeAttribute("aria-hidden");
                after.setAttribute("aria-label", "Machine code");
            }
        }
    },
);

function markersOf(state, rows, assembled) {
    const ranges = [];
    if (!assembled) {
        ranges.push(new CodeMarker("not assembled", "The program has errors").range(0));
        return RangeSet.of(ranges);
    }
    for (const [line, row] of [...rows].sort((a, b) => a[0] - b[0])) {
        if (line > state.doc.lines) continue;
        const title =
            row.expansion.length > 0
                ? row.expansion.map((entry) => `${rowText(entry, TITLE_WORDS)}  ;${entry.text}`).join("\n")
                : row.words.length > COLUMN_WORDS
                  ? rowText(row, TITLE_WORDS)
                  : "";
        ranges.push(new CodeMarker(rowText(row, COLUMN_WORDS), title).range(state.doc.line(line).from));
    }
    return RangeSet.of(ranges);
}

const colouringRules = new Compartment();

// An editor with line numbers, message marks, undo, search and its own Ctrl+Enter action.
function makeEditor(parent, label, onModEnter, onDocChanged, extra = []) {
    return new EditorView({
        parent,
        state: EditorState.create({
            doc: "",
            extensions: [
                lineNumbers(),
                lintGutter(),
                editHistory(),
                drawSelection(),
                highlightActiveLine(),
                highlightActiveLineGutter(),
                highlighting,
                ...extra,
                keymap.of([
                    { key: "Mod-Enter", run: () => (onModEnter(), true) },
                    ...defaultKeymap,
                    ...historyKeymap,
                    ...searchKeymap,
                    ...lintKeymap,
                ]),
                EditorView.contentAttributes.of({ "aria-label": label }),
                EditorView.updateListener.of((update) => {
                    if (update.docChanged) onDocChanged();
                }),
            ],
        }),
    });
}

function makeProgramEditor() {
    return makeEditor($("program-editor"), "Program", assemble, programChanged, [
        highlightSelectionMatches(),
        codeMarkers.of(machineCodeColumn(RangeSet.empty)),
        readableCodeColumn,
    ]);
}

function makeDefinitionEditor() {
    return makeEditor($("definition-editor"), "Definition", loadDefinitionText, () => {
        if (!page.settingDefinition) definitionEdited();
    });
}

let programView;
let definitionView;

function goToLine(view, line) {
    const target = view.state.doc.line(Math.min(Math.max(line, 1), view.state.doc.lines));
    view.dispatch({ selection: { anchor: target.from }, scrollIntoView: true });
    view.focus();
}

function clearConsole() {
    $("console").textContent = "";
}

function toConsole(pieces) {
    appendPieces($("console"), pieces, {
        onProgramLine: (line) => goToLine(programView, line),
        onDefinitionLine: (line) => {
            $("definition-details").open = true;
            goToLine(definitionView, line);
        },
    });
}

function currentModel() {
    return page.data.models.find((model) => model.name === $("model").value);
}

function programPath() {
    return $("file-name").value.trim() || "program.a";
}

function programStem() {
    const base = programPath().split("/").pop();
    const dot = base.lastIndexOf(".");
    return dot > 0 ? base.slice(0, dot) : base;
}

function setText(view, text) {
    view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
}

// Colouring: the chosen highlighter's rules, styled for the current scheme.
function applyColouring() {
    const dark = document.documentElement.dataset.theme === "dark";
    const name = $("colouring").value;
    const highlighter = page.data.highlighters[name];
    const rules = highlighter ? highlighter.rules : [];
    const vesk = page.data.definitionHighlighter ? page.data.definitionHighlighter.rules : [];
    $("colouring-style").textContent =
        styleSheetOf(rules, "hl", dark) + "\n" + styleSheetOf(vesk, "vk", dark);
    setHighlightRules(programView, compileRules(rules, "hl"));
    setHighlightRules(definitionView, compileRules(vesk, "vk"));
}

function applyScheme() {
    const choice = $("scheme").value;
    const dark =
        choice === "dark" || (choice === "system" && window.matchMedia("(prefers-color-scheme: dark)").matches);
    document.documentElement.dataset.theme = dark ? "dark" : "light";
    try {
        localStorage.setItem("valtoris-scheme", choice);
    } catch {
        // Storage may be off; the scheme then lasts for this visit.
    }
    if (programView) applyColouring();
}

function fillExamples(model, chosen) {
    const select = $("example");
    select.textContent = "";
    for (const example of model.examples) {
        select.append(new Option(example.name, example.name, false, example.name === chosen));
    }
    select.disabled = model.examples.length === 0;
}

function showDefinition(text) {
    page.settingDefinition = true;
    setText(definitionView, text);
    page.settingDefinition = false;
    definitionView.dispatch(setDiagnostics(definitionView.state, []));
}

// Loads a definition, prints what the load printed, and checks the program with it.
async function loadDefinition(definition) {
    page.definition = definition;
    page.definitionLoaded = false;
    status("Loading the definition…");
    clearConsole();
    let result;
    try {
        result = await page.engine.load(definition.model ? { model: definition.model, file: definition.file } : { text: definition.text });
    } catch (error) {
        toConsole([{ line: 0, text: error.message + "\n" }]);
        status("No definition loaded");
        return false;
    }
    toConsole(result.console);
    page.definitionLoaded = result.status === 0;
    const loadText = result.console.map((piece) => piece.text).join("");
    definitionView.dispatch(
        setDiagnostics(
            definitionView.state,
            definitionMessagesOf(loadText)
                .filter(({ line }) => line <= definitionView.state.doc.lines)
                .map(({ line, text }) => {
                    const target = definitionView.state.doc.line(line);
                    return { from: target.from, to: target.to, severity: "error", message: text };
                }),
        ),
    );
    $("definition-state").textContent = page.definitionLoaded ? "Loaded" : "Not loaded: see the console";
    status(page.definitionLoaded ? `Processor: ${result.processorName}` : "No definition loaded");
    if (!page.definitionLoaded) {
        $("definition-details").open = true;
        applyCheck(null);
    }
    scheduleCheck(0);
    return page.definitionLoaded;
}

async function chooseModel(name, { exampleName, programText, fileName } = {}) {
    const model =
        page.data.models.find((candidate) => candidate.name === name) ||
        page.data.models.find((candidate) => candidate.name === DEFAULT_MODEL) ||
        page.data.models[0];
    $("model").value = model.name;
    const example = model.examples.find((candidate) => candidate.name === exampleName) || model.examples[0];
    fillExamples(model, example && example.name);
    $("colouring").value = model.highlighter || "generic";
    applyColouring();
    showDefinition(model.definition);
    if (programText !== undefined) {
        $("file-name").value = fileName || "program.a";
        setText(programView, programText);
    } else if (example) {
        $("file-name").value = fileName || example.file;
        setText(programView, example.text);
    }
    await loadDefinition({ model: model.name, file: model.file });
}

function definitionEdited() {
    // An edited model is the user's own definition from now on.
    $("definition-state").textContent = "Edited: Load definition (Ctrl+Enter) to use it";
}

async function loadDefinitionText() {
    const text = definitionView.state.doc.toString();
    const model = currentModel();
    if (model && text === model.definition) {
        return loadDefinition({ model: model.name, file: model.file });
    }
    return loadDefinition({ text });
}

function programChanged() {
    page.edits++;
    // Tests and tools see whether the marks shown belong to the text shown.
    document.body.dataset.edits = String(page.edits);
    $("download-listing").disabled = true;
    $("download-image").disabled = true;
    page.lastAssembled = null;
    scheduleCheck(PAUSE_MS);
}

function scheduleCheck(delay) {
    clearTimeout(page.pauseTimer);
    page.pauseTimer = setTimeout(runCheck, delay);
}

// One check at a time: a newer text waits for the one under way, whose result is then dropped.
async function runCheck() {
    if (page.checking || !page.definitionLoaded) return;
    page.checking = true;
    const edit = page.edits;
    const definition = page.definition;
    document.body.dataset.checking = "true";
    let result = null;
    try {
        result = await page.engine.check(programView.state.doc.toString(), programPath());
    } catch (error) {
        toConsole([{ line: 0, text: error.message + "\n" }]);
    }
    page.checking = false;
    if (edit === page.edits && definition === page.definition) {
        applyCheck(result);
        delete document.body.dataset.checking;
    } else {
        scheduleCheck(0);
    }
}

function applyCheck(result) {
    const state = programView.state;
    const diagnostics = [];
    let errors = 0;
    let warnings = 0;
    for (const diagnostic of result ? result.diagnostics : []) {
        if (diagnostic.line < 1 || diagnostic.line > state.doc.lines) continue;
        const line = state.doc.line(diagnostic.line);
        const indent = line.text.length - line.text.trimStart().length;
        diagnostics.push({
            from: line.from + indent,
            to: line.to,
            severity: diagnostic.severity,
            message: diagnostic.text.replace(/\n+$/, ""),
        });
        if (diagnostic.severity === "error") errors++;
        else warnings++;
    }
    const rows = result ? rowsOfListing(result.listing) : new Map();
    programView.dispatch(setDiagnostics(state, diagnostics), {
        effects: codeMarkers.reconfigure(machineCodeColumn(markersOf(state, rows, result && result.status >= 0))),
    });
    const plural = (count, word) => `${count} ${word}${count === 1 ? "" : "s"}`;
    $("mark-count").textContent =
        errors + warnings === 0 ? "" : [errors && plural(errors, "error"), warnings && plural(warnings, "warning")].filter(Boolean).join(", ");
    document.body.dataset.checkedEdit = String(page.edits);
}

async function assemble() {
    if (!page.definitionLoaded) {
        clearConsole();
        toConsole([{ line: 0, text: "No definition is loaded.\n" }]);
        return;
    }
    const edit = page.edits;
    clearConsole();
    $("assemble").disabled = true;
    try {
        const result = await page.engine.assemble(programView.state.doc.toString(), programPath());
        toConsole(result.console);
        page.lastAssembled = edit === page.edits && result.status >= 0 ? result : null;
        $("download-listing").disabled = !page.lastAssembled;
        $("download-image").disabled = !page.lastAssembled || result.status !== 0;
    } catch (error) {
        toConsole([{ line: 0, text: error.message + "\n" }]);
    } finally {
        $("assemble").disabled = false;
        document.body.dataset.assembled = String(Number(document.body.dataset.assembled || 0) + 1);
    }
}

function download(name, contents, type) {
    const url = URL.createObjectURL(new Blob([contents], { type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function downloadListing() {
    if (page.lastAssembled) download(`${programStem()}.e`, page.lastAssembled.listing, "text/plain");
}

async function downloadImage() {
    const format = page.engine.formats.find((candidate) => candidate.name === $("export-format").value);
    const fill = $("fill").value.trim();
    if (!/^[0-9A-Fa-f]{1,2}$/.test(fill)) {
        toConsole([{ line: 0, text: `The gap fill must be a byte in hexadecimal (00 to FF), not '${fill}'.\n` }]);
        return;
    }
    const result = await page.engine.exportImage({
        format: format.name,
        fill: parseInt(fill, 16),
        bigEndianWords: $("word-order").value === "big",
        memhWholeWords: $("memh-width").value === "word",
        symbolBase: programStem(),
    });
    if (result.error) {
        toConsole([{ line: 0, text: `No ${format.name} image: ${result.error}\n` }]);
        return;
    }
    download(`${programStem()}${format.extension}`, result.bytes, "application/octet-stream");
}

async function share() {
    const model = currentModel();
    const definitionText = definitionView.state.doc.toString();
    const own = !page.definition || !page.definition.model || definitionText !== model.definition;
    const fragment = await makeFragment({
        model: model.name,
        definition: own ? definitionText : undefined,
        name: $("file-name").value.trim(),
        program: programView.state.doc.toString(),
    });
    history.replaceState(null, "", fragment);
    const link = location.href;
    $("share-box").hidden = false;
    $("share-link").value = link;
    $("share-link").select();
    try {
        await navigator.clipboard.writeText(link);
        $("share-link").title = "Copied";
    } catch {
        // Without the clipboard the selected link is there to copy.
    }
    $("share-link").focus();
}

// Restores a shared link: a model's example, or a program with a model or a definition.
async function openFragment() {
    const state = readFragment(location.hash);
    try {
        const program = state.program !== undefined ? await unpack(state.program) : undefined;
        if (state.definition !== undefined) {
            const text = await unpack(state.definition);
            const model = page.data.models.find((candidate) => candidate.name === state.model) || page.data.models[0];
            $("model").value = model.name;
            fillExamples(model);
            $("colouring").value = model.highlighter || "generic";
            applyColouring();
            showDefinition(text);
            $("file-name").value = state.name || "program.a";
            setText(programView, program ?? "");
            $("definition-details").open = true;
            await loadDefinition({ text });
            return;
        }
        await chooseModel(state.model, { exampleName: state.example, programText: program, fileName: state.name });
    } catch {
        await chooseModel(state.model);
        toConsole([{ line: 0, text: "The link could not be read; it may have been cut short.\n" }]);
    }
}

async function readFileInput(input) {
    const file = input.files && input.files[0];
    input.value = "";
    return file ? { name: file.name, text: await file.text() } : null;
}

function wire() {
    $("model").addEventListener("change", () => chooseModel($("model").value));
    $("example").addEventListener("change", () => chooseModel($("model").value, { exampleName: $("example").value }));
    $("colouring").addEventListener("change", applyColouring);
    $("scheme").addEventListener("change", applyScheme);
    window.matchMedia("(prefers-color-scheme: dark)").addEventListener("change", applyScheme);
    $("assemble").addEventListener("click", assemble);
    $("download-listing").addEventListener("click", downloadListing);
    $("download-image").addEventListener("click", downloadImage);
    $("share").addEventListener("click", share);
    $("load-definition").addEventListener("click", loadDefinitionText);
    $("file-name").addEventListener("change", programChanged);
    $("open-program").addEventListener("change", async (event) => {
        const file = await readFileInput(event.target);
        if (!file) return;
        $("file-name").value = file.name;
        setText(programView, file.text);
    });
    $("open-definition").addEventListener("change", async (event) => {
        const file = await readFileInput(event.target);
        if (!file) return;
        $("definition-details").open = true;
        showDefinition(file.text);
        await loadDefinition({ text: file.text });
    });
    window.addEventListener("hashchange", openFragment);
    document.addEventListener("keydown", (event) => {
        if ((event.ctrlKey || event.metaKey) && event.key === "Enter" && !event.defaultPrevented) {
            const inDefinition = definitionView.dom.contains(document.activeElement);
            event.preventDefault();
            if (inDefinition) loadDefinitionText();
            else assemble();
        }
    });
}

async function start() {
    const style = document.createElement("style");
    style.id = "colouring-style";
    document.head.append(style);
    try {
        $("scheme").value = localStorage.getItem("valtoris-scheme") || "system";
    } catch {
        $("scheme").value = "system";
    }
    applyScheme();

    programView = makeProgramEditor();
    definitionView = makeDefinitionEditor();
    page.data = await (await fetch(new URL("./data.json", import.meta.url))).json();
    for (const model of page.data.models) $("model").append(new Option(model.title, model.name));
    for (const [name, highlighter] of Object.entries(page.data.highlighters)) {
        $("colouring").append(new Option(highlighter.title, name));
    }
    $("colouring").append(new Option("None", ""));
    page.engine = new Engine(page.data.models);
    page.engine.onRestart = (definitionReloaded) => {
        if (!definitionReloaded) {
            page.definitionLoaded = false;
            status("No definition loaded");
        }
    };
    await page.engine.ready;
    for (const format of page.engine.formats) {
        $("export-format").append(new Option(`${format.title} (${format.extension})`, format.name));
    }
    wire();
    await openFragment();
    performance.mark("valtoris-ready");
    window.valtorisReady = true;
    document.body.dataset.ready = "true";
}

start().catch((error) => {
    status(`The page could not start: ${error.message}`);
});
