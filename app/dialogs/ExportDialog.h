#pragma once

#include <QDialog>
#include <QString>

#include "ImageFormats.h"

class QComboBox;
class QLineEdit;

// What File > Export Machine Code writes: the format with its options, and the file.
struct ExportChoice {
    ImageOptions options;
    QString path;
};

// Asks for the format, its options and the file of a machine-code export. The file follows
// the format (the program's name with the format's extension) until the user names another.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    ExportDialog(const QString& programPath, const ExportChoice& previous, QWidget* parent);

    ExportChoice choice() const;

private:
    void formatChanged();
    void browse();

    QString m_programPath;
    QComboBox* m_format;
    QLineEdit* m_fill;
    QComboBox* m_wordOrder;
    QComboBox* m_memhWidth;
    QLineEdit* m_path;
    QString m_suggestedPath;  // the path the dialog filled in itself
};

// Writes the image of an assembling as `choice` says; an empty result or the reason it failed.
QString writeMachineCodeFile(const valtoris::MemoryImage& image, const ExportChoice& choice);
