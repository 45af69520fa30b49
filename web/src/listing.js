// The machine code of each program line as the listing shows it, until the engine hands the
// listing's rows over as data: its address and words, and for a macro call the sum of its
// expansion (the first address, all words, one entry per expanded line).
export function rowsOfListing(listing) {
    const rows = new Map();
    let row = null;
    let entry = null;
    for (const line of listing.split("\n")) {
        if (line.startsWith("|")) {
            const more = codeFields(line.slice(1));
            if (row) row.words.push(...more);
            if (entry) entry.words.push(...more);
            continue;
        }
        row = null;
        entry = null;
        if (line.startsWith(".debug:")) break;
        const prefix = /^<(\d+),(\d+)>\t/.exec(line);
        if (!prefix) continue;
        const programLine = Number(prefix[1]);
        const macroLine = Number(prefix[2]);
        const semicolon = line.indexOf(";", prefix[0].length);
        const code = line.slice(prefix[0].length, semicolon < 0 ? line.length : semicolon);
        if (programLine < 1 || code.startsWith("MB") || code.startsWith("ME")) continue;
        const fields = codeFields(code);
        if (fields.length < 2) continue;
        const [address, ...words] = fields;
        let target = rows.get(programLine);
        if (!target || macroLine === 0) {
            target = { address, words: [], expansion: [] };
            rows.set(programLine, target);
        }
        target.words.push(...words);
        row = target;
        if (macroLine !== 0) {
            entry = { address, words: [...words], text: semicolon < 0 ? "" : line.slice(semicolon + 1) };
            target.expansion.push(entry);
        }
    }
    return rows;
}

function codeFields(text) {
    return text.split(/[ \t!]+/).filter((field) => field !== "");
}

// The text of a row in the column: address, two blanks, the words; a long run of words
// (a reserved table, a string) is cut after `limit` of them and says how many there are.
export function rowText(row, limit = Infinity) {
    if (row.words.length <= limit) return `${row.address}  ${row.words.join(" ")}`;
    return `${row.address}  ${row.words.slice(0, limit).join(" ")} … (${row.words.length} words)`;
}
