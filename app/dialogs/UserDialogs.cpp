/*
 * Thin wrappers that run each dialog modally and return the user's answer: a standard button, a
 * file name, or whether the export form was accepted. The message boxes are built on the stack and
 * are gone once exec returns.
 */
#include "dialogs/UserDialogs.h"

#include <QFileDialog>
#include <QPushButton>

#include "dialogs/ExportDialog.h"

QMessageBox::StandardButton UserDialogs::message(QWidget* parent, QMessageBox::Icon icon,
                                                 const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, parent);
    // exec returns the value of the clicked standard button, which the cast restores to its enum
    // type.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton UserDialogs::choose(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& title, const QString& text,
                                                const NamedButtons& buttons) {
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    for (const auto& [button, name] : buttons) {
        // Each entry adds a standard button, which keeps that button's role and returned value,
        // and shows the given name as its text.
        box.addButton(button)->setText(name);
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString UserDialogs::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& filter) {
    // An empty string means the user cancelled.
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString UserDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

bool UserDialogs::exportChoice(QWidget* parent, const QString& programPath, ExportChoice& choice) {
    ExportDialog dialog(programPath, choice, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // The caller's choice is overwritten only on Export, so cancelling keeps the previous settings
    // for the next call.
    choice = dialog.choice();
    return true;
}
