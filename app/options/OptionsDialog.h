#pragma once

#include <QDialog>

#include "options/OptionsStorage.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFontComboBox;
class QSpinBox;

// The "Options" dialog: edits the main window's option values in place. OK copies
// the widgets into the values; Cancel leaves them alone.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(EditorOptions& options, QWidget* parent = nullptr);

    // Fills every widget from the values; called each time before the dialog is shown.
    void loadValues();

    void accept() override;

private:
    EditorOptions& m_options;
    QCheckBox* m_showHide;
    QComboBox* m_autoShow;
    QCheckBox* m_autoClear;
    QFontComboBox* m_fontSelector;
    QCheckBox* m_beepWarnings;
    QCheckBox* m_beepErrors;
    QCheckBox* m_autoSave;
    QSpinBox* m_tabSize;
    QCheckBox* m_liveAssembling;
    QComboBox* m_colorScheme;
    QDialogButtonBox* m_buttons;
};
