#include "definition/DefinitionView.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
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

DefinitionView::DefinitionView(UserDialogs& dialogs, const QString& highlighterFile,
                               QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      m_dialogs(dialogs),
      m_editor(new CodeEditor(this)),
      m_highlighter(new VeskHighlighter(m_editor->document(), highlighterFile)),
      m_findDialog(new FindAndReplaceDialog(m_editor, dialogs, this)),
      m_gotoLineDialog(new GotoLineDialog(this)),
      m_zoomIndicator(new ValueDisplayPopup(m_editor)),
      m_position(new QLabel(this)),
      m_document(std::make_unique<FileDocument>(
          m_editor, dialogs, this, FileDocument::Traits(), [this, &dialogs](const QString& text) {
              dialogs.message(this, QMessageBox::Warning, QStringLiteral("Warning!"), text,
                              QMessageBox::Ok);
          })) {
    setObjectName(QStringLiteral("DefinitionView"));
    m_editor->setObjectName(QStringLiteral("definitionEditor"));
    m_editor->setBreakpointsEnabled(false);
    setCentralWidget(m_editor);
    statusBar()->addPermanentWidget(m_position);
    buildMenus();
    connect(m_gotoLineDialog, &GotoLineDialog::lineRequested, m_editor, &CodeEditor::gotoLine);
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor cursor = m_editor->textCursor();
        m_position->setText(QStringLiteral("Line: %1  Col: %2")
                                .arg(cursor.blockNumber() + 1)
                                .arg(cursor.positionInBlock() + 1));
    });
    connect(m_editor->document(), &QTextDocument::modificationChanged, this,
            &QWidget::setWindowModified);
    m_editor->viewport()->installEventFilter(this);
    resize(760, 560);
    updateTitle();
}

DefinitionView::~DefinitionView() {
    // The document lets go of the editor's text while the editor is still whole.
    m_document.reset();
}

void DefinitionView::buildMenus() {
    struct Entry {
        QMenu* menu;
        const char* text;
        QKeySequence shortcut;
        std::function<void()> run;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QMenu* search = menuBar()->addMenu(QStringLiteral("&Search"));
    FindAndReplaceForm* form = m_findDialog->form();
    const Entry entries[] = {
        {file, "Save", QKeySequence::Save, [this] { save(); }},
        {file, "Close", QKeySequence(QStringLiteral("Ctrl+W")), [this] { close(); }},
        {edit, "Undo", QKeySequence::Undo, [this] { m_editor->undo(); }},
        {edit, "Redo", QKeySequence(QStringLiteral("Ctrl+Y")), [this] { m_editor->redo(); }},
        {edit, "Cut", QKeySequence::Cut, [this] { m_editor->cut(); }},
        {edit, "Copy", QKeySequence::Copy, [this] { m_editor->copy(); }},
        {edit, "Paste", QKeySequence::Paste, [this] { m_editor->paste(); }},
        {edit, "Zoom in", QKeySequence(QStringLiteral("Ctrl++")),
         [this] { setFontSize(m_editor->font().pointSize() + 1); }},
        {edit, "Zoom out", QKeySequence(QStringLiteral("Ctrl+-")),
         [this] { setFontSize(m_editor->font().pointSize() - 1); }},
        {edit, "Reset text size", QKeySequence(QStringLiteral("Ctrl+0")),
         [this] { setFontSize(OptionsStorage::kDefaultFontSize); }},
        {search, "Find...", QKeySequence(QStringLiteral("Ctrl+F")),
         [this] { m_findDialog->openFindDialog(); }},
        {search, "Find Next", QKeySequence(QStringLiteral("F3")),
         [this, form] { showSearchResult(form->findNext()); }},
        {search, "Find Previous", QKeySequence(QStringLiteral("F2")),
         [this, form] { showSearchResult(form->findPrevious()); }},
        {search, "Replace...", QKeySequence(QStringLiteral("Ctrl+H")),
         [this] { m_findDialog->openReplaceDialog(); }},
        {search, "Goto Line...", QKeySequence(QStringLiteral("Ctrl+G")),
         [this] {
             m_gotoLineDialog->openAt(m_editor->textCursor().blockNumber() + 1,
                                      m_editor->blockCount());
         }},
    };
    for (const Entry& entry : entries) {
        QAction* action = entry.menu->addAction(QString::fromLatin1(entry.text));
        action->setShortcut(entry.shortcut);
        connect(action, &QAction::triggered, this, entry.run);
        // Find Next and Previous also work while the search dialog has the focus.
        if (entry.menu == search) {
            m_findDialog->addAction(action);
        }
    }
}

const QString& DefinitionView::filePath() const {
    return m_document->path();
}

bool DefinitionView::isModified() const {
    return m_editor->document()->isModified();
}

void DefinitionView::updateTitle() {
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
    const bool same = !filePath().isEmpty() && QFileInfo(path) == QFileInfo(filePath());
    if (!same && (!maybeDiscardChanges() || !readFile(path))) {
        return false;
    }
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
        default:
            m_dialogs.message(this, QMessageBox::Critical, kFileErrorTitle,
                              QStringLiteral("Cannot open file:\n") + path +
                                  QStringLiteral("\n\n") + m_document->errorText(),
                              QMessageBox::Ok);
            updateTitle();
            return false;
    }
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
    m_lineStarts.reserve(m_editor->blockCount());
    for (QTextBlock block = m_editor->document()->firstBlock(); block.isValid();
         block = block.next()) {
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
    m_editor->selectionsHandler()->markCursorLine();
    m_editor->setFocus();
    return true;
}

bool DefinitionView::save() {
    if (filePath().isEmpty() || !m_document->save(filePath())) {
        return false;
    }
    // The engine reads the saved text next: its line numbers count in this text now.
    rememberLines();
    statusBar()->showMessage(QStringLiteral("File saved"), 3000);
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
        return save();
    }
    if (answer == QMessageBox::Discard) {
        // The text on screen is the file again, so that a later open does not ask twice.
        readFile(filePath());
        return true;
    }
    return false;
}

void DefinitionView::closeEvent(QCloseEvent* event) {
    if (maybeDiscardChanges()) {
        m_findDialog->hide();
        event->accept();
    } else {
        event->ignore();
    }
}

void DefinitionView::setEditorFont(const QFont& font) {
    m_editor->setFont(font);
}

void DefinitionView::setFontSize(int size) {
    QFont font = m_editor->font();
    font.setPointSize(
        std::clamp(size, OptionsStorage::kMinimumFontSize, OptionsStorage::kMaximumFontSize));
    m_editor->setFont(font);
    m_zoomIndicator->showValue(QStringLiteral("Zoom: ") + QString::number(font.pointSize()) +
                               QStringLiteral("0%"));
}

bool DefinitionView::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl with the wheel zooms, as in the program editor.
    if (watched == m_editor->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int steps = wheel->angleDelta().y() / 120;
            if (steps != 0) {
                setFontSize(m_editor->font().pointSize() + steps);
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void DefinitionView::showSearchResult(int result) {
    // The search form words what it did not find; the window repeats it where it is seen.
    if (result == FindAndReplaceForm::kFound) {
        statusBar()->clearMessage();
    } else {
        statusBar()->showMessage(m_findDialog->form()->statusText(), 4000);
    }
}
