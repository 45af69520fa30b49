#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextLayout>

#include "dialogs/UserDialogs.h"

// Recovery copies of untitled programs go to the user's data folder: under test, a folder
// of the tests' own, never the user's.
inline const bool kTestDataFolders = (QStandardPaths::setTestModeEnabled(true), true);

// A definition that loads: processor TINY with two one-byte instructions.
inline const QByteArray kTinyDefinition =
    "init {\n"
    "    setProcessorName(\"TINY\");\n"
    "    setAddressWidth(16);\n"
    "    setMemoryWordWidth(8);\n"
    "    setCodeAlign(1);\n"
    "}\n"
    "instructions {\n"
    "    \"NOP\" = 00000000\n"
    "    \"HALT\" = 11111111\n"
    "}\n";

// Answers the main window's message boxes and file dialogs from a script and records what
// was shown, so that tests neither block nor miss a message.
class ScriptedDialogs : public UserDialogs {
public:
    struct Shown {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    };
    struct FileDialog {
        QString caption;
        QString folder;
        QString filter;
    };

    QList<Shown> shown;
    QList<QMessageBox::StandardButton> answers;  // used in order; then the cautious answer
    QList<FileDialog> fileDialogs;
    QStringList openNames;  // returned by open dialogs in order; then "" (cancelled)
    QStringList saveNames;

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon icon, const QString& title,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons) override {
        shown.append({icon, title, text, buttons});
        if (!answers.isEmpty()) {
            return answers.takeFirst();
        }
        for (const auto cautious : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok}) {
            if (buttons & cautious) {
                return cautious;
            }
        }
        return QMessageBox::NoButton;
    }

    // Recorded and answered as a message with the same standard buttons.
    QMessageBox::StandardButton choose(QWidget* parent, QMessageBox::Icon icon,
                                       const QString& title, const QString& text,
                                       const NamedButtons& buttons) override {
        QMessageBox::StandardButtons all;
        for (const auto& named : buttons) {
            all |= named.first;
        }
        return message(parent, icon, title, text, all);
    }

    QString openFileName(QWidget*, const QString& caption, const QString& folder,
                         const QString& filter) override {
        fileDialogs.append({caption, folder, filter});
        return openNames.isEmpty() ? QString() : openNames.takeFirst();
    }

    QString saveFileName(QWidget*, const QString& caption, const QString& folder,
                         const QString& filter) override {
        fileDialogs.append({caption, folder, filter});
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }

    QStringList texts() const {
        QStringList result;
        for (const Shown& box : shown) {
            result.append(box.text);
        }
        return result;
    }
};

inline bool writeTextFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return file.write(content) == content.size();
}

inline QByteArray readTextFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A highlighter file with one rule that colours the word NOP.
inline bool writeHighlighterFile(const QString& path, const QString& languageName) {
    return writeTextFile(path, "<?xml version=\"1.0\"?>\n<!DOCTYPE language>\n<language name=\"" +
                                   languageName.toUtf8() +
                                   "\">\n<highlight><style color=\"#0000ff\"/>"
                                   "<patterns type=\"csv\">NOP</patterns></highlight>\n"
                                   "</language>\n");
}

// Canonical form of a temporary folder, as the window stores folders.
inline QString canonical(const QString& folder) {
    return QDir(folder).canonicalPath();
}

// The format a highlighter gave to the character at `column` of `block`; a default format
// when no rule coloured it.
inline QTextCharFormat formatAt(const QTextBlock& block, int column) {
    QTextCharFormat result;
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (column >= range.start && column < range.start + range.length) {
            result = range.format;
        }
    }
    return result;
}
