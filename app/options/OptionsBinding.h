#pragma once

#include <QFont>
#include <QObject>
#include <functional>

class OptionsStorage;
class QMainWindow;
class RecentFilesMenu;
struct EditorOptions;
struct MainWindowUi;

// The options between the file and the window: read into the actions, the widgets and the
// window's layout at start, written back before the file moves and at closing, and followed
// by the three option actions (console shown, cleared, saving on assembling).
class OptionsBinding : public QObject {
    Q_OBJECT
public:
    OptionsBinding(MainWindowUi& ui, QMainWindow* window, EditorOptions& options,
                   OptionsStorage& storage, RecentFilesMenu& recentFiles);

    // Another editor that shows the program font (the definition view).
    void setFontFollower(std::function<void(const QFont&)> follower) {
        m_fontFollower = std::move(follower);
    }

    // True when a stored window geometry was restored.
    bool read();
    void write();
    // The options dialog was accepted: the values it changed take effect.
    void applyAccepted();
    void applyFont();
    void applyColorScheme();
    void setConsoleVisible(bool visible);
    // After an assembling: a hidden console is shown as the options say.
    void showConsoleAfterAssembling(bool onlyWhenAlways);

private:
    void toggleConsole();
    void toggleConsoleClearing();
    void toggleSavingOnAssembling();

    MainWindowUi& m_ui;
    QMainWindow* m_window;
    EditorOptions& m_options;
    OptionsStorage& m_storage;
    RecentFilesMenu& m_recentFiles;
    std::function<void(const QFont&)> m_fontFollower;
};
