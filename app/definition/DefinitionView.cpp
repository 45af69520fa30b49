/*
 * A main window around a CodeEditor whose text a FileDocument reads and writes. Its menus reuse
 * the shared EditorActions, registered with this window's editor, find dialog, go-to-line dialog
 * and zoom popup. openDefinition picks which file to show, and openFile asks about unsaved edits
 * before readFile replaces the text. readFile and save both rebuild m_lineStarts, one QTextCursor
 * per block. Such cursors move with the text as it is edited, so showLine can turn a line number
 * from the last read or save into where that line is now. Saving emits saved, which the owner
 * turns into a new load.
 */
#include "definition/DefinitionView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "definition/DefinitionSource.h"
#include "dialogs/UserDialogs.h"
#include "document/FileDocument.h"
#include "editor/CodeEditor.h"
#include "editor/EditorActions.h"
#include "editor/SelectionsHandler.h"
#include "editor/ValueDisplayPopup.h"
#include "highlight/VeskHighlighter.h"
#include "options/OptionsStorage.h"
#include "search/FindAndReplaceDialog.h"
#include "search/FindAndReplaceForm.h"
#include "search/GotoLineDialog.h"

namespace {

const QString kFileErrorTitle = QStringLiteral("File error!");

}  // namespace

DefinitionView::DefinitionView(UserDialogs& dialogs, EditorActions& actions,
                               const QString& highlighterFile, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      m_dialogs(dialogs),
      m_actions(actions),
      m_editor(new CodeEditor(this)),
      m_highlighter(new VeskHighlighter(m_editor->document(), highlighterFile)),
      m_findDialog(new FindAndReplaceDialog(m_editor, dialogs, this)),
      m_gotoLineDialog(new GotoLineDialog(this)),
      m_zoomIndicator(new ValueDisplayPopup(m_editor)),
      m_position(new QLabel(this)),
      m_document(std::make_unique<FileDocument>(
          m_editor, dialogs, this, FileDocument::Traits(), [this, &dialogs](const QString& text) {
              // The document's warnings appear as a modal warning box over this window.
              dialogs.message(this, QMessageBox::Warning, QStringLiteral("Warning!"), text,
                              QMessageBox::Ok);
          })) {
    setObjectName(QStringLiteral("DefinitionView"));
    m_editor->setObjectName(QStringLiteral("definitionEditor"));
    m_editor->setBreakpointsEnabled(false);
    setCentralWidget(m_editor);
    statusBar()->addPermanentWidget(m_position);
    buildMenus();
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor cursor = m_editor->textCursor();
        // Block number and column are 0-based; 1 is added so the status bar agrees with the
        // 1-based lines showLine takes.
        m_position->setText(QStringLiteral("Line: %1  Col: %2")
                                .arg(cursor.blockNumber() + 1)
                                .arg(cursor.positionInBlock() + 1));
    });
    // This drives the [*] placeholder that updateTitle writes, which shows an asterisk while the
    // text is unsaved.
    connect(m_editor->document(), &QTextDocument::modificationChanged, this,
            &QWidget::setWindowModified);
    // Wheel events reach the scroll area's viewport, not the editor, so the filter goes there.
    m_editor->viewport()->installEventFilter(this);
    resize(760, 560);
    updateTitle();
}

DefinitionView::~DefinitionView() {
    // The document lets go of the editor's text while the editor is still whole.
    m_document.reset();
}

void DefinitionView::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(
        QStringLiteral("Save"), this, [this] { save(); }, QKeySequence::Save);
    file->addAction(
        QStringLiteral("Close"), this, [this] { close(); }, QKeySequence(QStringLiteral("Ctrl+W")));
    // Editing, search and zoom are the main window's actions, working on this editor while
    // this window is the one in use.
    const auto addAll = [](QMenu* menu, const QList<QAction*>& actions) {
        // A null entry in an action list stands for a separator.
        for (QAction* action : actions) {
            if (action == nullptr) {
                menu->addSeparator();
            } else {
                menu->addAction(action);
            }
        }
    };
    addAll(menuBar()->addMenu(QStringLiteral("&Edit")), m_actions.editMenu());
    addAll(menuBar()->addMenu(QStringLiteral("&Search")), m_actions.searchMenu());
    // The two lambdas read and set the point size for zooming. The third shows status text with an
    // optional beep and ignores the form argument.
    m_actions.add(this, {m_editor, m_findDialog, m_gotoLineDialog, m_zoomIndicator,
                         [this] { return m_editor->font().pointSize(); },
                         [this](int size) {
                             QFont font = m_editor->font();
                             font.setPointSize(size);
                             m_editor->setFont(font);
                         },
                         [this](const QString& text, StatusBar::Form, int timeout, bool beep) {
                             if (beep) {
                                 QApplication::beep();
                             }
                             statusBar()->showMessage(text, timeout);
                         }});
}

const QString& DefinitionView::filePath() const {
    return m_document->path();
}

bool DefinitionView::isModified() const {
    return m_editor->document()->isModified();
}

void DefinitionView::updateTitle() {
    // With no file yet, the title names "no definition" and the window file path stays empty.
    const QString name =
        filePath().isEmpty() ? QStringLiteral("no definition") : QFileInfo(filePath()).fileName();
    setWindowTitle(QStringLiteral("VESK Definition - ") + name + QStringLiteral(" [*]"));
    setWindowFilePath(filePath());
}

bool DefinitionView::openDefinition(const DefinitionSource& source) {
    QString path = source.path();
    if (source.isInclude()) {
        const auto answer = m_dialogs.message(
            this, QMessageBox::Question, QStringLiteral("Edit Definition"),
            QStringLiteral("The definition\n") + source.path() + QStringLiteral("\nincludes\n") +
                source.linesFile() + QStringLiteral("\n\nOpen the included file?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            path = source.linesFile();
        }
    }
    return openFile(path);
}

bool DefinitionView::openFile(const QString& path) {
    // Opening the file already shown skips the question and the reread, so its unsaved edits stay;
    // the window is only brought forward.
    const bool same = !filePath().isEmpty() && QFileInfo(path) == QFileInfo(filePath());
    // The question comes first, so a cancel leaves the current text untouched and nothing is read.
    if (!same && (!maybeDiscardChanges() || !readFile(path))) {
        return false;
    }
    // Brought forward, this is the editor the user works in next.
    m_actions.setCurrent(m_editor);
    show();
    raise();
    activateWindow();
    return true;
}

bool DefinitionView::readFile(const QString& path) {
    // A shipped model may lie in a folder the user cannot write to: it opens read-only.
    m_lineStarts.clear();
    switch (m_document->open(QFileInfo(path).absoluteFilePath())) {
        case FileDocument::OpenResult::Opened:
            break;
        case FileDocument::OpenResult::Cancelled:
            return false;
        // Any result other than Opened or Cancelled is an error, and the document supplies its
        // text.
        default:
            m_dialogs.message(this, QMessageBox::Critical, kFileErrorTitle,
                              QStringLiteral("Cannot open file:\n") + path +
                                  QStringLiteral("\n\n") + m_document->errorText(),
                              QMessageBox::Ok);
            updateTitle();
            return false;
    }
    // This removes the line mark that showLine set in the text shown before.
    m_editor->selectionsHandler()->clearMark();
    rememberLines();
    updateTitle();
    if (m_document->isReadOnly()) {
        statusBar()->showMessage(QStringLiteral("The file is read-only."));
    } else {
        statusBar()->clearMessage();
    }
    return true;
}

void DefinitionView::rememberLines() {
    m_lineStarts.clear();
    // In a plain-text editor each block is one line, so the vector gets one entry per line.
    m_lineStarts.reserve(m_editor->blockCount());
    for (QTextBlock block = m_editor->document()->firstBlock(); block.isValid();
         block = block.next()) {
        // A cursor made from a block sits at that block's start and shifts as lines are inserted
        // or removed above it.
        m_lineStarts.append(QTextCursor(block));
    }
}

bool DefinitionView::showLine(const QString& path, int line) {
    if (!openFile(path)) {
        return false;
    }
    // Unedited text that another program changed since: the message is about the file as
    // it is now.
    if (!isModified() && m_document->changedOnDisk()) {
        readFile(filePath());
    }
    QTextCursor cursor;
    if (line >= 1 && line <= m_lineStarts.size()) {
        cursor = m_lineStarts.at(line - 1);
        cursor.movePosition(QTextCursor::StartOfBlock);
    } else {
        cursor = QTextCursor(m_editor->document()->lastBlock());
    }
    m_editor->setTextCursor(cursor);
    m_editor->centerCursor();
    // readFile clears this mark when another file is opened.
    m_editor->selectionsHandler()->markCursorLine();
    m_editor->setFocus();
    return true;
}

bool DefinitionView::save() {
    // With no file shown there is nothing to save, and the view reports failure.
    if (filePath().isEmpty() || !m_document->save(filePath())) {
        return false;
    }
    // The engine reads the saved text next: its line numbers count in this text now.
    rememberLines();
    statusBar()->showMessage(QStringLiteral("File saved"), 3000);
    // The signal is emitted only after the line starts are rebuilt, so a reload's messages map
    // against the saved text.
    emit saved(filePath());
    return true;
}

bool DefinitionView::maybeDiscardChanges() {
    if (!isModified()) {
        return true;
    }
    const auto answer = m_dialogs.message(
        this, QMessageBox::Warning, QStringLiteral("Warning!"),
        QStringLiteral("The definition\n") + filePath() +
            QStringLiteral("\nhas been changed.\n\nDo you want to save your changes?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Save) {
        // The save's own result is returned, so a failed save refuses like Cancel.
        return save();
    }
    if (answer == QMessageBox::Discard) {
        // The text on screen is the file again, so that a later open does not ask twice.
        readFile(filePath());
        return true;
    }
    // Cancel, or closing the box, keeps the edits and refuses the close or open.
    return false;
}

void DefinitionView::closeEvent(QCloseEvent* event) {
    if (maybeDiscardChanges()) {
        // The find dialog is hidden along with this window, which the close only hides and
        // DefinitionEditing keeps for reuse.
        m_findDialog->hide();
        event->accept();
    } else {
        event->ignore();
    }
}

void DefinitionView::setEditorFont(const QFont& font) {
    m_editor->setFont(font);
}

bool DefinitionView::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl with the wheel zooms, as in the program editor.
    if (watched == m_editor->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Deltas come in units of 120 per wheel notch. For example, 240 zooms by 2, while a
            // smaller delta from fine scrolling gives 0 and is still consumed.
            const int steps = wheel->angleDelta().y() / 120;
            if (steps != 0) {
                // Making this editor current makes zoomBy act on it rather than on the main
                // window's editor.
                m_actions.setCurrent(m_editor);
                m_actions.zoomBy(steps);
            }
            // The event is consumed, so the editor does not also scroll.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
