// The console: the exact text the command-line tool prints, with the pieces that name a
// program line as links to it and the VESK messages' line names as links into the definition.
const DEFINITION_LINE = /(?:VESK-(?:Lexical|Syntax|Semantic) error, line |Fatal error in VESK-line )(\d+):?/g;

// The messages of a load that name a definition line: [{line, text}], each text running from
// its line's name to the next message's.
export function definitionMessagesOf(text) {
    const matches = [...text.matchAll(DEFINITION_LINE)].filter((match) => {
        const line = Number(match[1]);
        return line > 0 && Number.isSafeInteger(line);
    });
    return matches.map((match, i) => ({
        line: Number(match[1]),
        text: text.slice(match.index, i + 1 < matches.length ? matches[i + 1].index : text.length).trim(),
    }));
}

function linkButton(text, title, onClick) {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "console-link";
    button.textContent = text;
    button.title = title;
    button.addEventListener("click", onClick);
    return button;
}

// Pieces: [{line, text}], line 0 for plain text.
export function appendPieces(container, pieces, { onProgramLine, onDefinitionLine }) {
    for (const { line, text } of pieces) {
        if (line > 0) {
            container.append(linkButton(text, `Go to line ${line}`, () => onProgramLine(line)));
            continue;
        }
        let plainStart = 0;
        for (const match of text.matchAll(DEFINITION_LINE)) {
            const definitionLine = Number(match[1]);
            if (!(definitionLine > 0 && Number.isSafeInteger(definitionLine))) continue;
            container.append(text.slice(plainStart, match.index));
            container.append(
                linkButton(match[0], `Go to line ${definitionLine} of the definition`, () =>
                    onDefinitionLine(definitionLine),
                ),
            );
            plainStart = match.index + match[0].length;
        }
        container.append(text.slice(plainStart));
    }
}
