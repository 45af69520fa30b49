#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QTextCursor>
#include <QVector>
#include <memory>

class CodeEditor;
class DefinitionSource;
class EditorActions;
class FileDocument;
class FindAndReplaceDialog;
class GotoLineDialog;
class QLabel;
class UserDialogs;
class ValueDisplayPopup;
class VeskHighlighter;

// A second editor window for the processor definition: the program editor's line numbers,
// search, go-to-line and zoom, coloured by the VESK highlighter file. It keeps the start of
// every line as the definition was last read or saved, so that a line named by a console
// message is found even after lines were inserted above it.
class DefinitionView : public QMainWindow {
    Q_OBJECT
public:
    // `highlighterFile` is the VESK highlighter file; a missing one leaves the text plain.
    // The editing, search and zoom actions are `actions`, shared with the main window.
    DefinitionView(UserDialogs& dialogs, EditorActions& actions, const QString& highlighterFile,
                   QWidget* parent = nullptr);
    ~DefinitionView() override;

    // Opens the definition; for one that only includes another file, asks which to show.
    bool openDefinition(const DefinitionSource& source);
    // Shows `path` (after asking about unsaved edits of another file); false when refused.
    bool openFile(const QString& path);
    // Shows the 1-based line of `path` as it was when the file was read or saved, and marks it.
    bool showLine(const QString& path, int line);
    bool save();
    // Asks about unsaved edits; false when the user cancels.
    bool maybeDiscardChanges();

    const QString& filePath() const;
    bool isModified() const;
    CodeEditor* editor() const { return m_editor; }
    const VeskHighlighter* highlighter() const { return m_highlighter; }
    FindAndReplaceDialog* findDialog() const { return m_findDialog; }
    void setEditorFont(const QFont& font);

signals:
    // The file was written; the main window loads the definition again.
    void saved(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    bool readFile(const QString& path);
    void rememberLines();
    void updateTitle();

    UserDialogs& m_dialogs;
    EditorActions& m_actions;
    CodeEditor* m_editor;
    VeskHighlighter* m_highlighter;
    FindAndReplaceDialog* m_findDialog;
    GotoLineDialog* m_gotoLineDialog;
    ValueDisplayPopup* m_zoomIndicator;
    QLabel* m_position;
    std::unique_ptr<FileDocument> m_document;
    QVector<QTextCursor> m_lineStarts;  // one per line of the file as read or saved
};
