/*
 * Fills a menu with a "No highlighting" entry and one checkable entry per readable highlighter XML
 * file of a folder, and keeps at most one AssemblerHighlighter on the program document, replacing
 * it on every choice. The chosen entry's position is written through `index`: 0 is no
 * highlighting, a positive value names a file entry, -1 means no folder or no usable file, and -2
 * means a loaded definition's own file colours the program. tryDefinitionHighlighter finds shipped
 * files among the entries that build listed.
 */
#include "highlight/HighlighterMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QMenu>
#include <filesystem>

#include "definition/DefinitionSource.h"
#include "driver/AssemblyDriver.h"
#include "highlight/AssemblerHighlighter.h"
#include "window/StatusBar.h"

namespace {

const QString kHighlighterUnusable = QStringLiteral("Unable to read syntax highlighting file!");
const QString kHighlightingOff = QStringLiteral("Syntax highlighting is turned off");

}  // namespace

// An empty folder falls back to defaultFolder; `index` is read and written in place, so it must
// outlive this object.
HighlighterMenu::HighlighterMenu(QMenu* menu, QTextDocument* document, QString folder, int* index,
                                 StatusBar* status, std::function<bool()> beepOnWarnings,
                                 std::function<void(const QString&)> warn, QObject* parent)
    : QObject(parent),
      m_menu(menu),
      m_document(document),
      m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder)),
      m_index(index),
      m_status(status),
      m_beepOnWarnings(std::move(beepOnWarnings)),
      m_warn(std::move(warn)) {}

HighlighterMenu::~HighlighterMenu() = default;

void HighlighterMenu::release() {
    m_highlighter.reset();
}

// Does nothing while no highlighter exists, as before build or after release.
void HighlighterMenu::colourInSlices() {
    if (m_highlighter) {
        m_highlighter->colourInSlices();
    }
}

QString HighlighterMenu::defaultFolder() {
    // The path goes in and out in the local file-name encoding, so non-ASCII folder names survive
    // the round trip through std::string.
    const std::filesystem::path folder = valtoris::AssemblyDriver::dataFolder(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(),
        "syntax-highlighters");
    return QFile::decodeName(folder.string().c_str());
}

void HighlighterMenu::build() {
    QMenu* menu = m_menu;
    // Clearing first lets build run again from scratch; the old group, parented to the menu, is
    // deleted once control returns to the event loop.
    menu->clear();
    if (m_group != nullptr) {
        m_group->deleteLater();
        m_group = nullptr;
    }
    const QDir folder(m_folder);
    if (!folder.exists()) {
        // Without a folder the menu is hidden, and -1 tells shippedHighlighterFor that there are
        // no entries to search.
        menu->menuAction()->setVisible(false);
        *m_index = -1;
        return;
    }
    m_group = new QActionGroup(menu);
    m_group->setExclusive(true);
    // Added first, this entry is action 0, so file entries start at 1; its empty path gives a
    // highlighter in kNoFile.
    QAction* none = menu->addAction(QStringLiteral("No highlighting"));
    none->setCheckable(true);
    none->setChecked(true);
    none->setData(QString());
    m_group->addAction(none);
    connect(none, &QAction::triggered, this, [this, none] { choose(none); });

    // Sorted by name, so that a stored index keeps naming the same file between runs.
    int added = 0;
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Only plain .xml files are listed; a name that does not exist, such as a broken link, is
        // skipped.
        if (entry.isDir() || !entry.fileName().endsWith(QLatin1String(".xml")) || !entry.exists()) {
            continue;
        }
        const QString path = entry.absoluteFilePath();
        QDomDocument document(QStringLiteral("language"));
        // Each file is parsed here so that an unreadable or malformed one never gets an entry.
        const auto check = HighlightRules::readFile(path, document);
        if (check == HighlightRules::FileCheck::CannotOpen) {
            m_warn(QStringLiteral("Cannot open syntax highlighter XML file!qn\n") + path);
            continue;
        }
        if (check == HighlightRules::FileCheck::Invalid) {
            m_warn(QStringLiteral("Invalid XML in syntax highlighter file!\n\n") + path);
            continue;
        }
        // A file without a display name still needs a visible entry.
        QString name = document.documentElement().attribute(QStringLiteral("name"));
        if (name.isEmpty()) {
            name = entry.completeBaseName();
        }
        QAction* action = menu->addAction(name);
        action->setCheckable(true);
        action->setData(path);
        m_group->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { choose(action); });
        ++added;
    }
    // The menu is disabled, but the "No highlighting" entry stays and any existing highlighter is
    // left on the document.
    if (added == 0) {
        m_warn(QStringLiteral("Syntax highlighter files not exist!"));
        menu->setEnabled(false);
        setReason(QStringLiteral("No highlighter files (*.xml) in ") +
                  QDir::toNativeSeparators(m_folder));
        *m_index = -1;
        return;
    }

    const int index = *m_index;
    // Valid positions run from 0 to `added`, one more than the file count; a stored -2 or a number
    // past the end, e.g. 5 with 3 files, resets to 0.
    if (index < 0 || index > added) {
        *m_index = 0;
        checkNoHighlighting();
        return;
    }
    QAction* chosen = menu->actions().at(index);
    chosen->setChecked(true);
    const QString path = chosen->data().toString();
    useHighlighter(path);
    // The highlighter parses the file again, and it can still prove unusable; it then stays on the
    // document but colours nothing, and the menu shows entry 0.
    if (m_highlighter->loadState() == AssemblerHighlighter::kUnusable) {
        m_status->showMessage(kHighlighterUnusable, StatusBar::Form::Warning, 4000,
                              m_beepOnWarnings());
        checkNoHighlighting();
        *m_index = 0;
    } else if (path.isEmpty()) {
        m_status->showMessage(kHighlightingOff, StatusBar::Form::Note, 3000);
    } else {
        m_status->showMessage(QStringLiteral("Syntax highlighting for ") + chosen->text() +
                                  QStringLiteral(" is activated"),
                              StatusBar::Form::Note, 3000);
    }
}

void HighlighterMenu::useHighlighter(const QString& path) {
    // The old highlighter lets go of the document first: only one may colour it.
    m_highlighter.reset();
    m_highlighter = std::make_unique<AssemblerHighlighter>(m_document, path);
}

// Only the check mark moves; the highlighter is not replaced.
void HighlighterMenu::checkNoHighlighting() {
    const QList<QAction*> entries = m_menu->actions();
    if (!entries.isEmpty()) {
        entries.first()->setChecked(true);
    }
}

// On success the index is taken from the current action list, the same list build indexes on its
// next run.
void HighlighterMenu::choose(QAction* action) {
    const QString path = action->data().toString();
    useHighlighter(path);
    if (m_highlighter->loadState() == AssemblerHighlighter::kUnusable) {
        m_status->showMessage(kHighlighterUnusable, StatusBar::Form::Warning, 4000,
                              m_beepOnWarnings());
        checkNoHighlighting();
        *m_index = 0;
        return;
    }
    m_status->showMessage(
        path.isEmpty() ? kHighlightingOff : QStringLiteral("Syntax highlighting is activated"),
        StatusBar::Form::Note, 3000);
    *m_index = m_menu->actions().indexOf(action);
}

namespace {

// The highlighter file that belongs to a definition file: its path with the extension
// replaced by "xml".
QString highlighterBeside(QString path) {
    // "model.vsk" becomes "model.xml" and "cpu.assembler" becomes "cpu.xml": each chop removes the
    // extension and keeps the dot.
    if (path.endsWith(QLatin1String(".vsk"))) {
        path.chop(3);
        path += QStringLiteral("xml");
    } else if (path.endsWith(QLatin1String(".assembler"))) {
        path.chop(9);
        path += QStringLiteral("xml");
    } else {
        // Other names reach here only by hand; the same rule, with their own extension.
        const QFileInfo info(path);
        // "a/b.c.ext" gives "a/b.c.xml", since completeBaseName drops only the last suffix.
        path = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".xml");
    }
    return path;
}

}  // namespace

void HighlighterMenu::tryDefinitionHighlighter(const QString& definitionPath,
                                               const DefinitionSource& source) {
    // The file beside the definition wins; if neither exists, `path` still names that missing
    // file, and the highlighter made from it is kUnusable.
    QString path = highlighterBeside(definitionPath);
    if (!QFileInfo::exists(path)) {
        // A definition that only includes a shipped model finds the model's own colouring
        // beside the model.
        if (source.isInclude()) {
            const QString besideIncluded = highlighterBeside(source.linesFile());
            if (QFileInfo::exists(besideIncluded)) {
                path = besideIncluded;
            }
        }
    }
    useHighlighter(path);
    QMenu* menu = m_menu;
    if (m_highlighter->loadState() == AssemblerHighlighter::kLoaded) {
        m_status->showMessage(QStringLiteral("Syntax highlighting activated"),
                              StatusBar::Form::Plain, 3000);
        // The menu is disabled and -2 stored only while entries exist; a later build reads -2 as
        // out of range and returns to entry 0.
        if (*m_index != -1) {
            menu->setEnabled(false);
            setReason(QStringLiteral("The loaded definition brings its own "
                                     "colouring: ") +
                      QFileInfo(path).fileName());
            checkNoHighlighting();
            *m_index = -2;
        }
        return;
    }
    // A definition without a file of its own takes the shipped one of the same name, so that
    // a copied model is coloured as the original.
    if (QAction* shipped = shippedHighlighterFor(definitionPath)) {
        useHighlighter(shipped->data().toString());
        // Success re-enables the menu, which an earlier definition may have disabled, and clears
        // its reason.
        if (m_highlighter->loadState() == AssemblerHighlighter::kLoaded) {
            menu->setEnabled(true);
            setReason(QString());
            shipped->setChecked(true);
            *m_index = menu->actions().indexOf(shipped);
            m_status->showMessage(QStringLiteral("Syntax highlighting for ") + shipped->text() +
                                      QStringLiteral(" is activated"),
                                  StatusBar::Form::Note, 3000);
            return;
        }
    }
    // Neither file loaded: the last highlighter made stays on but colours nothing, and, where
    // entries exist, the menu returns to "No highlighting".
    m_status->showMessage(kHighlighterUnusable, StatusBar::Form::Warning, 4000, m_beepOnWarnings());
    if (*m_index != -1) {
        menu->setEnabled(true);
        setReason(QString());
        checkNoHighlighting();
        *m_index = 0;
    }
}

QAction* HighlighterMenu::shippedHighlighterFor(const QString& definitionPath) const {
    // -1 means build listed no entries.
    if (*m_index == -1) {
        return nullptr;
    }
    const QString name = QFileInfo(definitionPath).completeBaseName();
    const QList<QAction*> entries = m_menu->actions();
    for (QAction* entry : entries) {
        const QString path = entry->data().toString();
        // Entry 0 is skipped by its empty path; the first entry in menu order whose base name
        // matches, ignoring case, wins, e.g. "cpu8.vsk" with "CPU8.xml".
        if (!path.isEmpty() &&
            QFileInfo(path).completeBaseName().compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return nullptr;
}

void HighlighterMenu::setReason(const QString& reason) {
    QAction* menuAction = m_menu->menuAction();
    menuAction->setToolTip(reason);
    menuAction->setStatusTip(reason);
}

QString HighlighterMenu::reason() const {
    const QAction* menuAction = m_menu->menuAction();
    // Reads back the status tip that setReason stored, but only while the menu's action is
    // disabled.
    return menuAction->isEnabled() ? QString() : menuAction->statusTip();
}
