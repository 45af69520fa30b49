#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTextEdit>

class QPlainTextEdit;

// Owns the editor's extra selections, which have a fixed layout: slot 0 the scope of a search
// in a selection, slot 1 the flash of a found text, slot 2 the marked error line, and from
// slot 3 on one invisible anchor per reported program line. Anchors are text cursors, so
// they move with the text and a console link always finds its line.
class SelectionsHandler : public QObject {
    Q_OBJECT
public:
    static constexpr int kScopeSlot = 0;
    static constexpr int kFlashSlot = 1;
    static constexpr int kErrorLineSlot = 2;
    static constexpr int kFirstAnchorSlot = 3;
    static constexpr int kFlashMs = 700;

    explicit SelectionsHandler(QPlainTextEdit* editor);

    // The find form's "In selected text" button, which the search scope belongs to.
    void setInSelectionButton(QAbstractButton* button) { m_inSelectionButton = button; }

    // An anchor at the start of the 1-based program line; returns its index.
    int addErrorAnchor(int line);
    bool gotoAnchor(int index);  // false for an index that names no anchor
    void clearAnchors();
    int anchorCount() const { return m_selections.size() - kFirstAnchorSlot; }

    void markCursorLine();
    void clearMark();
    int markedLine() const { return m_markedLine; }  // 1-based; 0 = none

    void flashFoundText(const QTextCursor& found);
    void setSearchScope(const QTextCursor& scope);
    void clearSearchScope();

    const QList<QTextEdit::ExtraSelection>& selections() const { return m_selections; }

    // Marks of the live diagnostics, drawn after every slot; they take no slot, so anchor
    // indexes stay as the console knows them.
    void setDiagnosticSelections(const QList<QTextEdit::ExtraSelection>& marks);

private:
    void cursorMoved();
    void apply();

    QPlainTextEdit* m_editor;
    QPointer<QAbstractButton> m_inSelectionButton;
    QList<QTextEdit::ExtraSelection> m_selections;
    QList<QTextEdit::ExtraSelection> m_diagnostics;
    const QColor m_scopeColor{200, 255, 255};
    const QColor m_flashColor{Qt::red};
    const QColor m_errorLineColor{255, 255, 200};
    int m_markedLine = 0;
    int m_flashGeneration = 0;
};
