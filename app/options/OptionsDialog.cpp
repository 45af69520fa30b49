/*
 * Builds the Options dialog in code: group boxes for console, font, sound, editor and appearance
 * stacked above OK and Cancel. loadValues() copies the EditorOptions fields into the widgets and
 * accept() copies them back before closing, so the shared values change only on OK. Combo box
 * indexes are stored as the option integers directly, which ties each item list's order to the
 * meaning of its field.
 */
#include "options/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Returns the pointer with its own type, so a widget can be created, named and stored in one
// expression; the object name lets code find the widget with findChild.
template <typename Widget>
Widget* named(Widget* widget, const char* objectName) {
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

}  // namespace

OptionsDialog::OptionsDialog(EditorOptions& options, QWidget* parent)
    : QDialog(parent), m_options(options) {
    setObjectName(QStringLiteral("OptionsDialog"));
    setWindowTitle(QStringLiteral("Options"));

    // Every widget is created with a parent, so Qt's object tree owns and deletes them with the
    // dialog.
    auto* console = named(new QGroupBox(QStringLiteral("Console"), this), "consoleFieldGroup");
    m_showHide = named(new QCheckBox(QStringLiteral("View console"), console), "showHide");
    m_autoShow = named(new QComboBox(console), "autoShow");
    // Item order is the autoShowConsole encoding: index 0 when assembling failed, 1 always, 2
    // never; loadValues and accept use the index unchanged.
    m_autoShow->addItems({QStringLiteral("Show when assembling failed"),
                          QStringLiteral("Show on every assembling"),
                          QStringLiteral("Never show automatically")});
    m_autoClear = named(new QCheckBox(QStringLiteral("Clear console on every assembling"), console),
                        "autoClear");
    auto* consoleLayout = new QGridLayout(console);
    consoleLayout->addWidget(m_showHide, 0, 0, 1, 2);
    consoleLayout->addWidget(
        named(new QLabel(QStringLiteral("Show hidden console automatically"), console), "label_2"),
        1, 0);
    consoleLayout->addWidget(m_autoShow, 1, 1);
    consoleLayout->addWidget(m_autoClear, 2, 0, 1, 2);

    auto* font = named(new QGroupBox(QStringLiteral("Font (Editor and Console)"), this),
                       "assemblyProgramGroup");
    m_fontSelector = named(new QFontComboBox(font), "fontSelector");
    // Only scalable monospaced fonts with Latin glyphs are listed.
    m_fontSelector->setFontFilters(QFontComboBox::ScalableFonts | QFontComboBox::MonospacedFonts);
    m_fontSelector->setWritingSystem(QFontDatabase::Latin);
    auto* fontLayout = new QVBoxLayout(font);
    fontLayout->addWidget(m_fontSelector);

    auto* sound = named(new QGroupBox(QStringLiteral("Sound"), this), "soundGroup");
    m_beepWarnings =
        named(new QCheckBox(QStringLiteral("Beep on warnings"), sound), "beepWarnings");
    m_beepErrors = named(new QCheckBox(QStringLiteral("Beep on errors"), sound), "beepErrors");
    auto* soundLayout = new QVBoxLayout(sound);
    soundLayout->addWidget(m_beepWarnings);
    soundLayout->addWidget(m_beepErrors);

    auto* editor = named(new QGroupBox(QStringLiteral("Editor"), this), "tabulatorsGroup");
    m_autoSave = named(
        new QCheckBox(QStringLiteral("Automatically save assembly program on every assembling"),
                      editor),
        "autoSave");
    m_tabSize = named(new QSpinBox(editor), "tabSize");
    // Narrower than the 1..64 that storage accepts; QSpinBox clamps, so a stored 20 shows as 16
    // and OK then saves 16.
    m_tabSize->setRange(2, 16);
    auto* editorLayout = new QGridLayout(editor);
    editorLayout->addWidget(m_autoSave, 0, 0, 1, 2);
    editorLayout->addWidget(
        named(new QLabel(QStringLiteral("Tabulator size (recomended size is 8 or 10)"), editor),
              "label"),
        1, 0);
    editorLayout->addWidget(m_tabSize, 1, 1);
    m_liveAssembling = named(
        new QCheckBox(QStringLiteral("Check the program while typing (marks errors in the text)"),
                      editor),
        "liveAssembling");
    editorLayout->addWidget(m_liveAssembling, 2, 0, 1, 2);

    auto* appearance = named(new QGroupBox(QStringLiteral("Appearance"), this), "appearanceGroup");
    m_colorScheme = named(new QComboBox(appearance), "colorScheme");
    // In the order of Theme::Scheme.
    m_colorScheme->addItems(
        {QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")});
    auto* appearanceLayout = new QGridLayout(appearance);
    appearanceLayout->addWidget(new QLabel(QStringLiteral("Colour scheme"), appearance), 0, 0);
    appearanceLayout->addWidget(m_colorScheme, 0, 1);

    // OK and Cancel route to accept and reject; only accept is overridden, so Cancel closes
    // without touching m_options.
    m_buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this),
                      "dialogButtonsBox");
    connect(m_buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &OptionsDialog::reject);

    // Groups are stacked top to bottom in the order added, with the buttons last.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(console);
    layout->addWidget(font);
    layout->addWidget(sound);
    layout->addWidget(editor);
    layout->addWidget(appearance);
    layout->addWidget(m_buttons);
}

void OptionsDialog::loadValues() {
    m_showHide->setChecked(m_options.consoleVisible);
    m_autoShow->setCurrentIndex(m_options.autoShowConsole);
    m_autoClear->setChecked(m_options.autoClearConsole);
    // Only the family is set; the font size is not edited in this dialog and keeps its value.
    m_fontSelector->setCurrentFont(QFont(m_options.fontFamily));
    m_beepWarnings->setChecked(m_options.beepOnWarnings);
    m_beepErrors->setChecked(m_options.beepOnErrors);
    m_autoSave->setChecked(m_options.autoSaveOnAssembling);
    m_tabSize->setValue(m_options.tabSize);
    m_liveAssembling->setChecked(m_options.liveAssembling);
    // The scheme index is used as the Theme::Scheme value, so the three items must stay in that
    // order.
    m_colorScheme->setCurrentIndex(m_options.colorScheme);
}

// All fields are copied before QDialog::accept() closes the dialog, so a caller seeing Accepted
// finds m_options already updated.
void OptionsDialog::accept() {
    m_options.consoleVisible = m_showHide->isChecked();
    m_options.autoShowConsole = m_autoShow->currentIndex();
    m_options.autoClearConsole = m_autoClear->isChecked();
    m_options.fontFamily = m_fontSelector->currentFont().family();
    m_options.beepOnWarnings = m_beepWarnings->isChecked();
    m_options.beepOnErrors = m_beepErrors->isChecked();
    m_options.autoSaveOnAssembling = m_autoSave->isChecked();
    m_options.tabSize = m_tabSize->value();
    // Live assembling is read from the dialog here but is not applied by
    // OptionsBinding::applyAccepted().
    m_options.liveAssembling = m_liveAssembling->isChecked();
    m_options.colorScheme = m_colorScheme->currentIndex();
    QDialog::accept();
}
