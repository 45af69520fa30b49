#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

// The option values that the main window holds while it runs (the window layout and the
// recent list are read and written directly).
struct EditorOptions {
    bool consoleVisible = true;
    int autoShowConsole = 0;  // 0: when assembling failed or gave no code, 1: always, 2: never
    bool autoClearConsole = false;
    bool autoSaveOnAssembling = true;
    int tabSize = 8;
    bool beepOnWarnings = true;
    bool beepOnErrors = true;
    int fontSize = 10;
    QString fontFamily;
    int highlighterIndex = -1;
    int colorScheme = 0;          // 0: as the desktop, 1: light, 2: dark (Theme::Scheme)
    bool liveAssembling = true;   // check the program while typing
    bool machineCodePane = true;  // the column of addresses and words beside the editor
};

// assembler.ini in the window's working folder: one getter and setter per key, getters
// giving the key's default when it is missing.
class OptionsStorage {
public:
    static const QString kFileName;
    static constexpr int kDefaultFontSize = 10;
    static constexpr int kMinimumFontSize = 5;
    static constexpr int kMaximumFontSize = 30;
    static constexpr int kDefaultTabSize = 8;
    static constexpr int kMaximumTabSize = 64;

    // Drops the current settings object and opens folder + "/assembler.ini".
    void open(const QString& folder);
    QString filePath() const;
    void sync();

    bool consoleVisibility() const;
    void setConsoleVisibility(bool value);
    int autoShowConsole() const;
    void setAutoShowConsole(int value);
    bool autoClearConsole() const;
    void setAutoClearConsole(bool value);
    bool autoSaveOnAssembling() const;
    void setAutoSaveOnAssembling(bool value);
    int tabSize() const;  // a stored value below 1 or above 64 reads as 8
    void setTabSize(int value);
    QString fontName() const;
    void setFontName(const QString& value);
    bool beepOnWarnings() const;
    void setBeepOnWarnings(bool value);
    bool beepOnErrors() const;
    void setBeepOnErrors(bool value);
    QByteArray mainWindowGeometry() const;
    void setMainWindowGeometry(const QByteArray& value);
    QByteArray mainWindowState() const;
    void setMainWindowState(const QByteArray& value);
    QByteArray splitterState() const;
    void setSplitterState(const QByteArray& value);
    int highlighterIndex() const;
    void setHighlighterIndex(int value);
    QStringList recentFilesList() const;
    void setRecentFilesList(const QStringList& value);
    int fontSize() const;  // a stored value outside 5..30 reads as 10
    void setFontSize(int value);
    int colorScheme() const;  // a stored value other than 0, 1, 2 reads as 0
    void setColorScheme(int value);
    bool liveAssembling() const;
    void setLiveAssembling(bool value);
    bool machineCodePane() const;
    void setMachineCodePane(bool value);

    static QString defaultFontName();

private:
    QVariant value(const QString& key, const QVariant& fallback) const;
    void setValue(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> m_settings;
};
