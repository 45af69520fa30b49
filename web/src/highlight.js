// Colouring from the highlighter files (converted at build time into rules): each line on
// its own, every rule over the whole line, later rules painting over earlier ones where they
// overlap. Only the lines in view are coloured, so a long program types as fast as a short one.
import { RangeSetBuilder, StateEffect, StateField } from "@codemirror/state";
import { Decoration, ViewPlugin } from "@codemirror/view";

// Compiled rules: [{expression, className}]; a rule that the browser cannot compile is left
// out rather than costing the whole colouring.
export function compileRules(rules, classPrefix) {
    const compiled = [];
    rules.forEach((rule, index) => {
        try {
            const expression = new RegExp(rule.source, rule.ignoreCase ? "gi" : "g");
            compiled.push({ expression, className: `${classPrefix}-${index}` });
        } catch {
            // An expression of the Qt dialect that JavaScript does not know.
        }
    });
    return compiled;
}

// The class of each character of `text` (null where no rule matched).
export function classesOfLine(compiled, text) {
    const classes = new Array(text.length).fill(null);
    for (const { expression, className } of compiled) {
        expression.lastIndex = 0;
        for (;;) {
            const match = expression.exec(text);
            if (!match) break;
            const start = match.index;
            const length = match[0].length;
            for (let i = start; i < start + length; i++) classes[i] = className;
            // An expression that matches nothing would be found again at the same place.
            const next = start + Math.max(length, 1);
            if (next > text.length) break;
            expression.lastIndex = next;
        }
    }
    return classes;
}

const setRules = StateEffect.define();

const rulesField = StateField.define({
    create: () => [],
    update(rules, transaction) {
        for (const effect of transaction.effects) {
            if (effect.is(setRules)) rules = effect.value;
        }
        return rules;
    },
});

export function setHighlightRules(view, compiled) {
    view.dispatch({ effects: setRules.of(compiled) });
}

function decorationsOf(view) {
    const compiled = view.state.field(rulesField);
    const builder = new RangeSetBuilder();
    if (compiled.length === 0) return builder.finish();
    for (const { from, to } of view.visibleRanges) {
        for (let position = from; position <= to; ) {
            const line = view.state.doc.lineAt(position);
            const classes = classesOfLine(compiled, line.text);
            let start = 0;
            for (let i = 1; i <= classes.length; i++) {
                if (i === classes.length || classes[i] !== classes[start]) {
                    if (classes[start]) {
                        builder.add(line.from + start, line.from + i, Decoration.mark({ class: classes[start] }));
                    }
                    start = i;
                }
            }
            position = line.to + 1;
        }
    }
    return builder.finish();
}

const colouring = ViewPlugin.fromClass(
    class {
        constructor(view) {
            this.decorations = decorationsOf(view);
        }
        update(update) {
            const rulesChanged = update.startState.field(rulesField) !== update.state.field(rulesField);
            if (update.docChanged || update.viewportChanged || rulesChanged) {
                this.decorations = decorationsOf(update.view);
            }
        }
    },
    { decorations: (plugin) => plugin.decorations },
);

export const highlighting = [rulesField, colouring];

// The CSS of the rules' styles. Colours meant for a light page are lightened on a dark one so
// that navy keywords stay readable.
export function styleSheetOf(rules, classPrefix, dark) {
    return rules
        .map((rule, index) => {
            const { color, bold, italic, underline } = rule.style || {};
            const parts = [];
            const shown = color ? colourFor(color, dark) : null;
            if (shown) parts.push(`color:${shown}`);
            if (bold) parts.push("font-weight:bold");
            if (italic) parts.push("font-style:italic");
            if (underline) parts.push("text-decoration:underline");
            return `.${classPrefix}-${index}{${parts.join(";")}}`;
        })
        .join("\n");
}

let colourContext = null;

function colourFor(name, dark) {
    colourContext ??= document.createElement("canvas").getContext("2d");
    colourContext.fillStyle = "#010203";
    colourContext.fillStyle = name;
    const resolved = colourContext.fillStyle;
    // An unknown colour keeps the editor's own text colour.
    if (resolved === "#010203" && name.toLowerCase() !== "#010203") return null;
    if (!dark) return resolved;
    const match = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(resolved);
    if (!match) return resolved;
    const [r, g, b] = match.slice(1).map((hex) => parseInt(hex, 16) / 255);
    const { h, s, l } = toHsl(r, g, b);
    return `hsl(${Math.round(h * 360)} ${Math.round(s * 100)}% ${Math.round((l < 0.6 ? Math.max(1 - l, 0.68) : l) * 100)}%)`;
}

function toHsl(r, g, b) {
    const max = Math.max(r, g, b);
    const min = Math.min(r, g, b);
    const l = (max + min) / 2;
    if (max === min) return { h: 0, s: 0, l };
    const d = max - min;
    const s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
    let h;
    if (max === r) h = (g - b) / d + (g < b ? 6 : 0);
    else if (max === g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    return { h: h / 6, s, l };
}
