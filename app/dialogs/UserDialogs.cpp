#include "dialogs/UserDialogs.h"

#include <QFileDialog>

#include "dialogs/ExportDialog.h"

QMessageBox::StandardButton UserDialogs::message(QWidget* parent, QMessageBox::Icon icon,
                                                 const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString UserDialogs::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& filter) {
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
    choice = dialog.choice();
    return true;
}
