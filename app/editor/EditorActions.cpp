/*
 * Routes one shared set of edit, search, go-to and zoom actions to whichever registered editor is
 * current. The constructor connects each action once, and each handler looks up the current editor
 * when it fires; with none it does nothing. `add` records an editor and filters its window and its
 * two dialogs, so a `WindowActivate` on any of them reaches `eventFilter`, which calls
 * `setCurrent`. `setCurrent` then calls `bindAvailability`, which moves the enabled state of Undo,
 * Redo, Cut and Copy over to that editor. Entries in `m_editors` are never erased, so the indices
 * stored in `m_windows` and captured by handlers stay valid.
 */
#include "editor/EditorActions.h"

#include <QAction>
#include <QEvent>
#include <QTextDocument>
#include <algorithm>

#include "editor/CodeEditor.h"
#include "editor/ValueDisplayPopup.h"
#include "options/OptionsStorage.h"
#include "search/FindAndReplaceDialog.h"
#include "search/FindAndReplaceForm.h"
#include "search/GotoLineDialog.h"

EditorActions::EditorActions(const Actions& actions, std::function<bool()> beepOnErrors,
                             QObject* parent)
    : QObject(parent), m_actions(actions), m_beepOnErrors(std::move(beepOnErrors)) {
    // The editor is resolved by `current()` when the action fires, not when it is connected, so
    // one connection serves every editor added later.
    const auto onEditor = [this](QAction* action, std::function<void(CodeEditor*)> run) {
        connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
            if (CodeEditor* editor = current()) {
                run(editor);
            }
        });
    };
    onEditor(actions.undo, [](CodeEditor* editor) { editor->undo(); });
    onEditor(actions.redo, [](CodeEditor* editor) { editor->redo(); });
    onEditor(actions.cut, [](CodeEditor* editor) { editor->cut(); });
    onEditor(actions.copy, [](CodeEditor* editor) { editor->copy(); });
    onEditor(actions.paste, [](CodeEditor* editor) { editor->paste(); });
    onEditor(actions.moveLineUp, [](CodeEditor* editor) { editor->moveLinesUp(); });
    onEditor(actions.moveLineDown, [](CodeEditor* editor) { editor->moveLinesDown(); });
    onEditor(actions.uppercase,
             [](CodeEditor* editor) { editor->convertCase(CodeEditor::CaseConversion::Upper); });
    onEditor(actions.lowercase,
             [](CodeEditor* editor) { editor->convertCase(CodeEditor::CaseConversion::Lower); });
    onEditor(actions.togglecase,
             [](CodeEditor* editor) { editor->convertCase(CodeEditor::CaseConversion::Toggle); });
    // Find and Replace open the dialog that belongs to the current editor's window, not a shared
    // one.
    connect(actions.find, &QAction::triggered, this, [this] {
        if (const Editor* editor = currentEditor()) {
            editor->findDialog->openFindDialog();
        }
    });
    connect(actions.replace, &QAction::triggered, this, [this] {
        if (const Editor* editor = currentEditor()) {
            editor->findDialog->openReplaceDialog();
        }
    });
    connect(actions.findNext, &QAction::triggered, this, [this] { findAgain(true); });
    connect(actions.findPrevious, &QAction::triggered, this, [this] { findAgain(false); });
    connect(actions.gotoLine, &QAction::triggered, this, [this] {
        if (const Editor* editor = currentEditor()) {
            editor->gotoLineDialog->openAt(editor->editor->textCursor().blockNumber() + 1,
                                           editor->editor->blockCount());
        }
    });
    connect(actions.zoomIn, &QAction::triggered, this, [this] { zoomBy(1); });
    connect(actions.zoomOut, &QAction::triggered, this, [this] { zoomBy(-1); });
    // Reset goes through `zoomTo`, so the default size is clamped and announced like any other
    // zoom.
    connect(actions.zoomReset, &QAction::triggered, this,
            [this] { zoomTo(OptionsStorage::kDefaultFontSize); });
}

// The null entries are separators; `add` skips them when it puts the actions on a window.
QList<QAction*> EditorActions::editMenu() const {
    return {m_actions.undo,
            m_actions.redo,
            nullptr,
            m_actions.cut,
            m_actions.copy,
            m_actions.paste,
            nullptr,
            m_actions.moveLineUp,
            m_actions.moveLineDown,
            m_actions.uppercase,
            m_actions.lowercase,
            m_actions.togglecase,
            nullptr,
            m_actions.zoomIn,
            m_actions.zoomOut,
            m_actions.zoomReset};
}

QList<QAction*> EditorActions::searchMenu() const {
    return {m_actions.find, m_actions.findNext, m_actions.findPrevious, m_actions.replace,
            nullptr,        m_actions.gotoLine};
}

void EditorActions::add(QWidget* window, const Editor& editor) {
    // The index is taken before `push_back`, so it is the new entry's position. Entries are never
    // removed, so the index stays valid for `m_windows` and for the `destroyed` handler below.
    const int index = static_cast<int>(m_editors.size());
    m_editors.push_back(editor);
    // All three widgets map to the same index, so activating a search or go-to dialog also makes
    // its editor current.
    for (QWidget* widget : {window, static_cast<QWidget*>(editor.findDialog),
                            static_cast<QWidget*>(editor.gotoLineDialog)}) {
        m_windows.emplace_back(widget, index);
        widget->installEventFilter(this);
    }
    // Every shortcut works in every editor window; F3 and F2 also while searching.
    if (window != m_actions.undo->parent()) {
        for (QAction* action : editMenu() + searchMenu()) {
            if (action != nullptr) {
                window->addAction(action);
            }
        }
    }
    editor.findDialog->addAction(m_actions.findNext);
    editor.findDialog->addAction(m_actions.findPrevious);
    // A line chosen in this window's go-to dialog always moves this window's editor, whichever
    // editor is current.
    connect(editor.gotoLineDialog, &GotoLineDialog::lineRequested, editor.editor,
            &CodeEditor::gotoLine);
    // Windows go down in any order; the actions may be gone already, so nothing is touched.
    connect(editor.editor, &QObject::destroyed, this, [this, index] {
        // The slot is nulled rather than erased so that other indices keep their meaning;
        // `currentEditor` treats a null editor as no current editor.
        m_editors[static_cast<std::size_t>(index)].editor = nullptr;
        if (m_current == index) {
            m_current = -1;
            m_availability.clear();
        }
    });
    // Only the first editor, or one added while no editor is current, becomes current here; later
    // editors wait for their window to be activated.
    if (m_current < 0) {
        setCurrent(editor.editor);
    }
}

void EditorActions::setCurrent(const CodeEditor* editor) {
    const auto found =
        std::find_if(m_editors.begin(), m_editors.end(),
                     [editor](const Editor& entry) { return entry.editor == editor; });
    // A null argument must map to -1 explicitly; otherwise it would match an entry whose editor
    // was destroyed and nulled.
    const int index = found == m_editors.end() || editor == nullptr
                          ? -1
                          : static_cast<int>(found - m_editors.begin());
    // Nothing is rebound when the current editor did not change.
    if (index == m_current) {
        return;
    }
    m_current = index;
    bindAvailability();
}

CodeEditor* EditorActions::current() const {
    const Editor* editor = currentEditor();
    return editor != nullptr ? editor->editor : nullptr;
}

const EditorActions::Editor* EditorActions::currentEditor() const {
    // A -1 index or a destroyed editor both yield null, and every action handler relies on this
    // check.
    if (m_current < 0 || m_editors[static_cast<std::size_t>(m_current)].editor == nullptr) {
        return nullptr;
    }
    return &m_editors[static_cast<std::size_t>(m_current)];
}

void EditorActions::bindAvailability() {
    // The previous editor's connections are dropped so that only the current editor drives these
    // four actions.
    for (const QMetaObject::Connection& connection : m_availability) {
        disconnect(connection);
    }
    m_availability.clear();
    CodeEditor* editor = current();
    const auto enableCopy = [this](bool available) {
        m_actions.copy->setEnabled(available);
        m_actions.cut->setEnabled(available);
    };
    // With no current editor only these four actions are disabled; the others stay enabled and do
    // nothing because of their null checks.
    if (editor == nullptr) {
        for (QAction* action : {m_actions.undo, m_actions.redo, m_actions.copy, m_actions.cut}) {
            action->setEnabled(false);
        }
        return;
    }
    // `copyAvailable` drives both Copy and Cut, since both need a selection.
    m_availability = {
        connect(editor, &QPlainTextEdit::undoAvailable, m_actions.undo, &QAction::setEnabled),
        connect(editor, &QPlainTextEdit::redoAvailable, m_actions.redo, &QAction::setEnabled),
        connect(editor, &QPlainTextEdit::copyAvailable, this, enableCopy)};
    // The signals report only changes, so the new editor's present state is read once here.
    m_actions.undo->setEnabled(editor->document()->isUndoAvailable());
    m_actions.redo->setEnabled(editor->document()->isRedoAvailable());
    enableCopy(editor->textCursor().hasSelection());
}

void EditorActions::zoomTo(int size) {
    const Editor* editor = currentEditor();
    if (editor == nullptr) {
        return;
    }
    // Out-of-range sizes are pinned to the stored limits, so a zoom-in at the maximum keeps the
    // maximum size but still shows the indicator.
    size = std::clamp(size, OptionsStorage::kMinimumFontSize, OptionsStorage::kMaximumFontSize);
    editor->setFontSize(size);
    // The appended "0%" turns the size into a percentage, so size 12 reads "Zoom: 120%".
    editor->zoomIndicator->showValue(QStringLiteral("Zoom: ") + QString::number(size) +
                                     QStringLiteral("0%"));
}

void EditorActions::zoomBy(int steps) {
    if (const Editor* editor = currentEditor()) {
        // A step is one font-size unit, added to or subtracted from the editor's present size.
        zoomTo(editor->fontSize() + steps);
    }
}

void EditorActions::findAgain(bool forward) {
    if (const Editor* editor = currentEditor()) {
        FindAndReplaceForm* form = editor->findDialog->form();
        showSearchResult(forward ? form->findNext() : form->findPrevious());
    }
}

void EditorActions::showSearchResult(int result) {
    const Editor* editor = currentEditor();
    if (editor == nullptr) {
        return;
    }
    // The search step has already beeped when it found nothing; only the refusals beep here.
    switch (result) {
        case FindAndReplaceForm::kNotFound:
            editor->showStatus(QStringLiteral("Text is not found!"), StatusBar::Form::Warning, 3000,
                               false);
            break;
        case FindAndReplaceForm::kWrappedFound:
            editor->showStatus(QStringLiteral("Search wrapped around."), StatusBar::Form::Warning,
                               3000, false);
            break;
        case FindAndReplaceForm::kWrappedNotFound:
            editor->showStatus(QStringLiteral("Search wrapped around. Text is not found!"),
                               StatusBar::Form::Warning, 3000, false);
            break;
        // `m_beepOnErrors` is called at each refusal, so a changed option takes effect on the next
        // search.
        case FindAndReplaceForm::kDocumentEmpty:
            editor->showStatus(QStringLiteral("Text-editor is empty. Nothing to find!"),
                               StatusBar::Form::Error, 3000, m_beepOnErrors());
            break;
        case FindAndReplaceForm::kNoFindText:
            editor->showStatus(QStringLiteral("Find-text is not defined!"), StatusBar::Form::Error,
                               3000, m_beepOnErrors());
            break;
        // Other codes, such as a plain hit, show no status.
        default:
            break;
    }
}

bool EditorActions::eventFilter(QObject* watched, QEvent* event) {
    // Only window activation changes the current editor. `m_windows` holds `QPointer`s, so the
    // entry of a destroyed window becomes null and can no longer match.
    if (event->type() == QEvent::WindowActivate) {
        for (const auto& [window, index] : m_windows) {
            if (window == watched) {
                setCurrent(m_editors[static_cast<std::size_t>(index)].editor);
                break;
            }
        }
    }
    // The event is always passed on, never consumed.
    return QObject::eventFilter(watched, event);
}
