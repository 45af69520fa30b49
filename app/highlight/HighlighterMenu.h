#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class AssemblerHighlighter;
class DefinitionSource;
class QAction;
class QActionGroup;
class QMenu;
class QTextDocument;
class StatusBar;

// The "Syntax Highlighting..." menu: one entry per highlighter file of a folder, the
// highlighter the chosen entry puts on the program, and the colouring a loaded definition
// brings along. The chosen entry's index is the window's option, kept where `index` points.
class HighlighterMenu : public QObject {
    Q_OBJECT
public:
    HighlighterMenu(QMenu* menu, QTextDocument* document, QString folder, int* index,
                    StatusBar* status, std::function<bool()> beepOnWarnings,
                    std::function<void(const QString&)> warn, QObject* parent = nullptr);
    ~HighlighterMenu() override;

    // The folder "syntax-highlighters" beside the executable, or the installed one.
    static QString defaultFolder();
    const QString& folder() const { return m_folder; }

    // Lists the folder's files and puts the stored entry's highlighter on the program.
    void build();
    // After a definition was loaded: its own highlighter file, else the shipped one of the
    // same name.
    void tryDefinitionHighlighter(const QString& definitionPath, const DefinitionSource& source);
    // Lets go of the document, which goes before this menu does.
    void release();

    const AssemblerHighlighter* highlighter() const { return m_highlighter.get(); }
    // Call before the whole text is replaced (see AssemblerHighlighter::colourInSlices).
    void colourInSlices();
    // Why the menu is disabled; empty while it is enabled.
    QString reason() const;

private:
    void choose(QAction* action);
    // Puts a highlighter for `path` on the document in place of the previous one.
    void useHighlighter(const QString& path);
    void checkNoHighlighting();
    QAction* shippedHighlighterFor(const QString& definitionPath) const;
    void setReason(const QString& reason);

    QMenu* m_menu;
    QTextDocument* m_document;
    QString m_folder;
    int* m_index;
    StatusBar* m_status;
    std::function<bool()> m_beepOnWarnings;
    std::function<void(const QString&)> m_warn;
    QActionGroup* m_group = nullptr;
    std::unique_ptr<AssemblerHighlighter> m_highlighter;
};
