/*
 * Wraps the shared search form in a modeless dialog whose tab bar only switches the form between
 * find and replace. Each tab change, by the user or by openOnTab, goes through tabChanged, which
 * sets the title, shows or hides the replacement row and resizes. Closing from the form only hides
 * the dialog.
 */
#include "search/FindAndReplaceDialog.h"

#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>

#include "search/FindAndReplaceForm.h"

FindAndReplaceDialog::FindAndReplaceDialog(CodeEditor* editor, UserDialogs& dialogs,
                                           QWidget* parent)
    : QDialog(parent),
      m_tabs(new QTabBar(this)),
      m_form(new FindAndReplaceForm(editor, dialogs, this)) {
    setObjectName(QStringLiteral("FindAndReplaceDialog"));
    setModal(false);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(QStringLiteral("Find"));
    m_tabs->addTab(QStringLiteral("Replace"));
    m_tabs->setExpanding(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_form);
    connect(m_tabs, &QTabBar::currentChanged, this, &FindAndReplaceDialog::tabChanged);
    connect(m_form, &FindAndReplaceForm::closeRequested, this, &QWidget::hide);
    // The first tab added becomes current, so this starts on "Find" with the replacement row
    // hidden.
    tabChanged(m_tabs->currentIndex());
}

int FindAndReplaceDialog::currentTab() const {
    return m_tabs->currentIndex();
}

void FindAndReplaceDialog::openFindDialog() {
    openOnTab(kFindTab);
}

void FindAndReplaceDialog::openReplaceDialog() {
    openOnTab(kReplaceTab);
}

void FindAndReplaceDialog::openOnTab(Tab tab) {
    m_tabs->setCurrentIndex(tab);
    // setCurrentIndex emits currentChanged only when the index changes, so reopening on the tab
    // already shown still needs this call to resize and refresh the title.
    tabChanged(tab);
    // The editor selection is taken before focusing, so a one-line selection copied into the find
    // field is what selectAll then marks.
    m_form->takeEditorSelection();
    show();
    raise();
    activateWindow();
    m_form->findEdit()->setFocus();
    m_form->findEdit()->selectAll();
}

void FindAndReplaceDialog::tabChanged(int index) {
    const bool replacing = index == kReplaceTab;
    setWindowTitle(m_tabs->tabText(index));
    m_form->setReplaceVisible(replacing);
    adjustSize();
}
