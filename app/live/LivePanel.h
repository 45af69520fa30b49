#pragma once

#include <QObject>
#include <QString>
#include <memory>

class DiagnosticMarks;
class LiveAssembler;
struct LiveResult;
class MachineCodePane;
class OptionsStorage;
class QAction;
class QLabel;
struct EditorOptions;
struct MainWindowUi;

// The main window's share of live assembling: the worker, the marks in the text, the
// machine-code pane beside the editor with its View menu entry, and the status-bar note.
class LivePanel : public QObject {
    Q_OBJECT
public:
    // Reads its two options from `storage` into `options`, which it follows from then on.
    LivePanel(MainWindowUi& ui, EditorOptions& options, const OptionsStorage& storage,
              QObject* parent);

    // The options dialog was accepted.
    void applyOptions();

    LiveAssembler* liveAssembler() const { return m_live; }
    DiagnosticMarks* diagnosticMarks() const { return m_diagnosticMarks; }
    MachineCodePane* machineCodePane() const { return m_machineCodePane; }
    // The status-bar note ("2 errors, 1 warning").
    QString note() const;

private:
    void showResult(const std::shared_ptr<const LiveResult>& result);
    void withdrawResult();

    EditorOptions& m_options;
    LiveAssembler* m_live = nullptr;
    DiagnosticMarks* m_diagnosticMarks = nullptr;
    MachineCodePane* m_machineCodePane = nullptr;
    QAction* m_machineCodePaneAction = nullptr;
    QLabel* m_liveNote = nullptr;
};
