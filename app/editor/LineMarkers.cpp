/*
 * Stores a `LineMarker` in each text block through `BreakpointWrapper`, so markers move with their
 * lines as the text is edited. Debug entries are converted to markers and back. A negative entry
 * line means switched off. A `macroLine` of 0 is the line's own breakpoint; any other value names
 * a macro body line whose breakpoint belongs to the call on `line`. Macro breakpoints share the
 * call line's `Breakpoint` object, so `collect` can find where that call line stands now.
 */
#include "editor/LineMarkers.h"

#include <QTextBlock>
#include <QTextDocument>
#include <cstdlib>
#include <map>

namespace LineMarkers {

LineMarker markerOf(const QTextBlock& block) {
    const auto* wrapper = dynamic_cast<const BreakpointWrapper*>(block.userData());
    // Blocks without user data, or with data of another type, yield an empty marker.
    return wrapper != nullptr ? wrapper->marker : LineMarker{};
}

void setMarker(QTextBlock block, const LineMarker& marker) {
    if (!block.isValid()) {
        return;
    }
    // Setting new user data replaces the block's previous data, and a null pointer clears the
    // marker.
    block.setUserData(marker.isEmpty() ? nullptr : new BreakpointWrapper(marker));
}

std::vector<LineMarker> save(const QTextDocument* document, int first, int last) {
    std::vector<LineMarker> saved;
    // The range is inclusive; if `first` is greater than `last`, nothing is saved.
    for (int number = first; number <= last; ++number) {
        saved.push_back(markerOf(document->findBlockByNumber(number)));
    }
    return saved;
}

void restore(QTextDocument* document, int first, const std::vector<LineMarker>& saved) {
    for (std::size_t i = 0; i < saved.size(); ++i) {
        // Blocks past the end of the document are invalid, and `setMarker` ignores them.
        setMarker(document->findBlockByNumber(first + static_cast<int>(i)), saved[i]);
    }
}

bool toggleBreakpoint(QTextBlock block) {
    LineMarker marker = markerOf(block);
    if (marker.listed) {
        // The breakpoint object stays while macro breakpoints may still name this call line.
        marker.listed = false;
    } else {
        if (marker.breakpoint) {
            // The existing object is reused so that macro breakpoints linked to this call line
            // still point at it.
            marker.breakpoint->setFlags(false, false);
        } else {
            marker.breakpoint = std::make_shared<markers::Breakpoint>(false, false);
        }
        marker.listed = true;
    }
    setMarker(block, marker);
    return marker.listed;
}

bool switchBreakpoint(QTextBlock block) {
    const LineMarker marker = markerOf(block);
    if (marker.listed && marker.breakpoint) {
        // The mark is kept and only the switched-off state is inverted.
        marker.breakpoint->setFlags(marker.breakpoint->mark(), !marker.breakpoint->switchedOff());
        return true;
    }
    if (marker.macroBreakpoints.empty()) {
        return false;
    }
    // All macro breakpoints take the opposite of the first one's state, so mixed states become
    // uniform: if the first is on, all are switched off.
    const bool off = !marker.macroBreakpoints.front()->switchedOff();
    for (const auto& macro : marker.macroBreakpoints) {
        macro->setFlags(macro->mark(), off);
    }
    return true;
}

void setFromDebugEntries(QTextDocument* document, const std::vector<Breakpoint>& entries) {
    const int lineCount = document->blockCount();
    std::map<int, LineMarker> byLine;  // 1-based line -> marker
    auto callLineBreakpoint = [&byLine](int line) {
        LineMarker& marker = byLine[line];
        if (!marker.breakpoint) {
            marker.breakpoint = std::make_shared<markers::Breakpoint>(false, false);
        }
        return marker.breakpoint;
    };
    for (const Breakpoint& entry : entries) {
        const int line = std::abs(entry.line);
        const bool switchedOff = entry.line < 0;
        if (line < 1 || line > lineCount || entry.macroLine < 0 || entry.macroLine > lineCount) {
            continue;
        }
        if (entry.macroLine == 0) {
            // The own entry and macro entries that name the same call line share one object. A
            // call line named only by macro entries gets an object with `listed` left false.
            callLineBreakpoint(line)->setFlags(entry.mark, switchedOff);
            byLine[line].listed = true;
        } else {
            auto call = callLineBreakpoint(line);
            byLine[entry.macroLine].macroBreakpoints.push_back(
                std::make_shared<markers::MacroBreakpoint>(entry.mark, switchedOff, call));
        }
    }
    // Every block is cleared first, so markers that are not in the entries disappear.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        block.setUserData(nullptr);
    }
    for (const auto& [line, marker] : byLine) {
        // Map keys are 1-based lines and block numbers are 0-based.
        setMarker(document->findBlockByNumber(line - 1), marker);
    }
}

std::vector<Breakpoint> collect(const QTextDocument* document) {
    // The first pass records where each call-line object stands now, so the macro entries in the
    // second pass get current lines.
    std::map<const markers::Breakpoint*, int> lineOf;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const LineMarker marker = markerOf(block);
        if (marker.breakpoint) {
            lineOf[marker.breakpoint.get()] = block.blockNumber() + 1;
        }
    }
    auto signedLine = [](int line, const markers::AbstractBreakpoint& breakpoint) {
        return breakpoint.switchedOff() ? -line : line;
    };
    std::vector<Breakpoint> entries;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const LineMarker marker = markerOf(block);
        const int line = block.blockNumber() + 1;
        if (marker.listed && marker.breakpoint) {
            entries.push_back({signedLine(line, *marker.breakpoint), 0, marker.breakpoint->mark()});
        }
        for (const auto& macro : marker.macroBreakpoints) {
            const auto call = lineOf.find(macro->callLine().get());
            // The call line was deleted: its expansion no longer exists.
            if (call == lineOf.end()) {
                continue;
            }
            // The entry's line is the call line, signed by the macro breakpoint's own state, and
            // `macroLine` is this body line.
            entries.push_back({signedLine(call->second, *macro), line, macro->mark()});
        }
    }
    return entries;
}

}  // namespace LineMarkers
