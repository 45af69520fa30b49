#pragma once

#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QString>

class QWidget;
struct ExportChoice;

// Every modal question and file dialog of the main window goes through this object, so that
// tests can answer them without a person and nothing blocks.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons);
    // A question whose buttons say what they do: each standard button with its own text.
    using NamedButtons = QList<QPair<QMessageBox::StandardButton, QString>>;
    virtual QMessageBox::StandardButton choose(QWidget* parent, QMessageBox::Icon icon,
                                               const QString& title, const QString& text,
                                               const NamedButtons& buttons);
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter);
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter);
    // The format and file of a machine-code export, starting from `choice`; false: cancelled.
    virtual bool exportChoice(QWidget* parent, const QString& programPath, ExportChoice& choice);
};
