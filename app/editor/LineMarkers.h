#pragma once

#include <QTextBlockUserData>
#include <memory>
#include <vector>

#include "EngineTypes.h"

class QTextBlock;
class QTextDocument;

// The editor's line markers: breakpoints read from a listing's debug section, carried with
// their lines while the text is edited, and handed to the next assembling. The engine's
// `::Breakpoint` is the list entry; these classes are the markers on editor lines.
namespace markers {

class AbstractBreakpoint {
public:
    AbstractBreakpoint(bool mark, bool switchedOff) : m_mark(mark), m_switchedOff(switchedOff) {}
    virtual ~AbstractBreakpoint() = default;

    bool mark() const { return m_mark; }
    bool switchedOff() const { return m_switchedOff; }
    void setFlags(bool mark, bool switchedOff) {
        m_mark = mark;
        m_switchedOff = switchedOff;
    }

private:
    bool m_mark;
    bool m_switchedOff;
};

// A program line named in the debug data.
class Breakpoint final : public AbstractBreakpoint {
public:
    using AbstractBreakpoint::AbstractBreakpoint;
};

// A macro body line, for the expansion produced by the call on the linked program line.
class MacroBreakpoint final : public AbstractBreakpoint {
public:
    MacroBreakpoint(bool mark, bool switchedOff, std::shared_ptr<Breakpoint> callLine)
        : AbstractBreakpoint(mark, switchedOff), m_callLine(std::move(callLine)) {}

    const std::shared_ptr<Breakpoint>& callLine() const { return m_callLine; }

private:
    std::shared_ptr<Breakpoint> m_callLine;
};

}  // namespace markers

// Everything one editor line carries. A line can be a program line with its own breakpoint,
// the call line that macro breakpoints refer to, and a macro body line with breakpoints for
// several calls, all at once.
struct LineMarker {
    // The line's own breakpoint is part of the list; false when `breakpoint` only tells the
    // macro breakpoints where their call line has moved.
    bool listed = false;
    std::shared_ptr<markers::Breakpoint> breakpoint;
    std::vector<std::shared_ptr<markers::MacroBreakpoint>> macroBreakpoints;

    bool isEmpty() const { return !listed && !breakpoint && macroBreakpoints.empty(); }
    // Whether the line shows a marker of its own (not only a link target).
    bool isVisible() const { return listed || !macroBreakpoints.empty(); }
};

// The text-block user data that holds a line's marker; the framework owns it with the block,
// so markers travel with their lines.
class BreakpointWrapper : public QTextBlockUserData {
public:
    explicit BreakpointWrapper(LineMarker marker) : marker(std::move(marker)) { ++s_alive; }
    ~BreakpointWrapper() override { --s_alive; }
    BreakpointWrapper(const BreakpointWrapper&) = delete;
    BreakpointWrapper& operator=(const BreakpointWrapper&) = delete;
    LineMarker marker;

    // Markers on all lines of all documents; when there are none, nothing needs a scan.
    static int alive() { return s_alive; }

private:
    static inline int s_alive = 0;
};

namespace LineMarkers {

LineMarker markerOf(const QTextBlock& block);
void setMarker(QTextBlock block, const LineMarker& marker);  // an empty marker removes it

// Markers of the lines first..last (0-based block numbers), for putting them back after an
// edit that rebuilds those lines.
std::vector<LineMarker> save(const QTextDocument* document, int first, int last);
void restore(QTextDocument* document, int first, const std::vector<LineMarker>& saved);

// F9 on a line: sets a breakpoint of its own (mark clear, switched on) or removes it. Returns
// whether the line has one now.
bool toggleBreakpoint(QTextBlock block);

// Ctrl+F9: switches the line's own breakpoint off or on; on a macro body line without one,
// its macro breakpoints. False when the line has nothing to switch.
bool switchBreakpoint(QTextBlock block);

// Replaces all markers by the entries of a debug section; entries naming lines beyond the
// text are dropped.
void setFromDebugEntries(QTextDocument* document, const std::vector<Breakpoint>& entries);

// The breakpoint list for the next listing, one entry per marker in editor order, with the
// lines where the markers stand now.
std::vector<Breakpoint> collect(const QTextDocument* document);

}  // namespace LineMarkers
