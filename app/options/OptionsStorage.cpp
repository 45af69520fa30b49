/*
 * Keeps the options in an INI-format QSettings on assembler.ini inside a chosen folder. Every
 * getter goes through value() and every setter through setValue(), so until open() has run,
 * getters return their defaults and setters do nothing. Tab size, font size and colour scheme are
 * range-checked on reading, so a hand-edited file cannot hand the window an unusable number.
 * Changes reach the file on sync() or whenever QSettings writes them itself.
 */
#include "options/OptionsStorage.h"

#include <QFontDatabase>

const QString OptionsStorage::kFileName = QStringLiteral("assembler.ini");

void OptionsStorage::open(const QString& folder) {
    // The old object is destroyed first; QSettings writes pending changes in its destructor, so
    // reopening the same folder reads what was just set.
    m_settings.reset();
    m_settings =
        std::make_unique<QSettings>(folder + QLatin1Char('/') + kFileName, QSettings::IniFormat);
}

// Empty until open() has been called.
QString OptionsStorage::filePath() const {
    return m_settings ? m_settings->fileName() : QString();
}

void OptionsStorage::sync() {
    if (m_settings) {
        m_settings->sync();
    }
}

QVariant OptionsStorage::value(const QString& key, const QVariant& fallback) const {
    // The fallback is returned both before open() and when the key is missing.
    return m_settings ? m_settings->value(key, fallback) : fallback;
}

void OptionsStorage::setValue(const QString& key, const QVariant& value) {
    if (m_settings) {
        m_settings->setValue(key, value);
    }
}

QString OptionsStorage::defaultFontName() {
    // The system's fixed-pitch font is the default when no FontName is stored.
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

bool OptionsStorage::consoleVisibility() const {
    return value(QStringLiteral("ConsoleVisibility"), true).toBool();
}
void OptionsStorage::setConsoleVisibility(bool v) {
    setValue(QStringLiteral("ConsoleVisibility"), v);
}

int OptionsStorage::autoShowConsole() const {
    return value(QStringLiteral("AutoShowConsole"), 0).toInt();
}
void OptionsStorage::setAutoShowConsole(int v) {
    setValue(QStringLiteral("AutoShowConsole"), v);
}

bool OptionsStorage::autoClearConsole() const {
    return value(QStringLiteral("AutoClearConsole"), false).toBool();
}
void OptionsStorage::setAutoClearConsole(bool v) {
    setValue(QStringLiteral("AutoClearConsole"), v);
}

bool OptionsStorage::autoSaveOnAssembling() const {
    return value(QStringLiteral("AutoSaveOnAssembling"), true).toBool();
}
void OptionsStorage::setAutoSaveOnAssembling(bool v) {
    setValue(QStringLiteral("AutoSaveOnAssembling"), v);
}

int OptionsStorage::tabSize() const {
    // A tab size of 0 or less would divide by zero in the editor's tab rules.
    bool ok = false;
    // toInt reports failure for text that is not a number, so "abc" reads as 8, as do 0 and 65,
    // while 12 is kept.
    const int size = value(QStringLiteral("TabSize"), kDefaultTabSize).toInt(&ok);
    return ok && size >= 1 && size <= kMaximumTabSize ? size : kDefaultTabSize;
}
void OptionsStorage::setTabSize(int v) {
    setValue(QStringLiteral("TabSize"), v);
}

QString OptionsStorage::fontName() const {
    return value(QStringLiteral("FontName"), defaultFontName()).toString();
}
void OptionsStorage::setFontName(const QString& v) {
    setValue(QStringLiteral("FontName"), v);
}

bool OptionsStorage::beepOnWarnings() const {
    return value(QStringLiteral("BeepOnWarnings"), true).toBool();
}
void OptionsStorage::setBeepOnWarnings(bool v) {
    setValue(QStringLiteral("BeepOnWarnings"), v);
}

bool OptionsStorage::beepOnErrors() const {
    return value(QStringLiteral("BeepOnErrors"), true).toBool();
}
void OptionsStorage::setBeepOnErrors(bool v) {
    setValue(QStringLiteral("BeepOnErrors"), v);
}

QByteArray OptionsStorage::mainWindowGeometry() const {
    return value(QStringLiteral("MainWindowGeometry"), QByteArray()).toByteArray();
}
void OptionsStorage::setMainWindowGeometry(const QByteArray& v) {
    setValue(QStringLiteral("MainWindowGeometry"), v);
}

QByteArray OptionsStorage::mainWindowState() const {
    return value(QStringLiteral("MainWindowState"), QByteArray()).toByteArray();
}
void OptionsStorage::setMainWindowState(const QByteArray& v) {
    setValue(QStringLiteral("MainWindowState"), v);
}

QByteArray OptionsStorage::splitterState() const {
    return value(QStringLiteral("SplitterState"), QByteArray()).toByteArray();
}
void OptionsStorage::setSplitterState(const QByteArray& v) {
    setValue(QStringLiteral("SplitterState"), v);
}

int OptionsStorage::highlighterIndex() const {
    // -1 is returned when the key is missing.
    return value(QStringLiteral("HighlighterIndex"), -1).toInt();
}
void OptionsStorage::setHighlighterIndex(int v) {
    setValue(QStringLiteral("HighlighterIndex"), v);
}

QStringList OptionsStorage::recentFilesList() const {
    return value(QStringLiteral("RecentFilesList"), QStringList()).toStringList();
}
void OptionsStorage::setRecentFilesList(const QStringList& v) {
    setValue(QStringLiteral("RecentFilesList"), v);
}

int OptionsStorage::fontSize() const {
    bool ok = false;
    const int size = value(QStringLiteral("FontSize"), kDefaultFontSize).toInt(&ok);
    // Traced: a stored 4 or 31 reads as 10, while 5 and 30 are kept.
    return ok && size >= kMinimumFontSize && size <= kMaximumFontSize ? size : kDefaultFontSize;
}
void OptionsStorage::setFontSize(int v) {
    setValue(QStringLiteral("FontSize"), v);
}

int OptionsStorage::colorScheme() const {
    bool ok = false;
    const int scheme = value(QStringLiteral("ColorScheme"), 0).toInt(&ok);
    // The three accepted values match the three entries of the dialog's scheme list.
    return ok && scheme >= 0 && scheme <= 2 ? scheme : 0;
}
void OptionsStorage::setColorScheme(int v) {
    setValue(QStringLiteral("ColorScheme"), v);
}

bool OptionsStorage::liveAssembling() const {
    // Live assembling and the machine code pane are both on when their key is missing.
    return value(QStringLiteral("LiveAssembling"), true).toBool();
}
void OptionsStorage::setLiveAssembling(bool v) {
    setValue(QStringLiteral("LiveAssembling"), v);
}

bool OptionsStorage::machineCodePane() const {
    return value(QStringLiteral("MachineCodePane"), true).toBool();
}
void OptionsStorage::setMachineCodePane(bool v) {
    setValue(QStringLiteral("MachineCodePane"), v);
}
