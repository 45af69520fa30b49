/*
 * Builds the export form from the list of image formats and the previous choice, and choice reads
 * the widgets back into an ExportChoice. The format combo box rows follow imageFormats order, so
 * formatAt maps a row index straight back to its format. formatChanged keeps the file path in step
 * with the format while the path is empty or still the one the dialog suggested.
 * writeMachineCodeFile renders and writes the image, and it returns a format error as message text
 * instead of letting it propagate.
 */
#include "dialogs/ExportDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

ImageFormat formatAt(int index) {
    // A negative index, meaning no current row, is clamped to the first format.
    return imageFormats().at(static_cast<std::size_t>(std::max(index, 0))).format;
}

}  // namespace

ExportDialog::ExportDialog(const QString& programPath, const ExportChoice& previous,
                           QWidget* parent)
    : QDialog(parent), m_programPath(programPath) {
    setObjectName(QStringLiteral("exportDialog"));
    setWindowTitle(QStringLiteral("Export Machine Code"));

    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("exportFormat"));
    for (const ImageFormatInfo& info : imageFormats()) {
        m_format->addItem(
            QStringLiteral("%1 (*%2)")
                .arg(QString::fromUtf8(info.title), QString::fromUtf8(info.extension)));
        // When no format matches the previous one, the first row added stays current.
        if (info.format == previous.options.format) {
            m_format->setCurrentIndex(m_format->count() - 1);
        }
    }
    m_fill = new QLineEdit(
        QStringLiteral("%1").arg(previous.options.fill, 2, 16, QLatin1Char('0')).toUpper(), this);
    m_fill->setObjectName(QStringLiteral("exportFill"));
    // At most two hex digits keeps the value within a byte. An empty field fails toUInt in choice
    // and reads as 0.
    m_fill->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{1,2}")), m_fill));
    m_fill->setToolTip(QStringLiteral("Byte in hexadecimal that fills the gaps between addresses"));
    m_wordOrder = new QComboBox(this);
    m_wordOrder->setObjectName(QStringLiteral("exportWordOrder"));
    m_wordOrder->addItems({QStringLiteral("Little-endian"), QStringLiteral("Big-endian")});
    // Row 1 is big-endian, and choice reads it back by the same index.
    m_wordOrder->setCurrentIndex(previous.options.bigEndianWords ? 1 : 0);
    m_wordOrder->setToolTip(QStringLiteral("Byte order within a memory word wider than 8 bits"));
    m_memhWidth = new QComboBox(this);
    m_memhWidth->setObjectName(QStringLiteral("exportMemhWidth"));
    m_memhWidth->addItems(
        {QStringLiteral("One byte per line"), QStringLiteral("One memory word per line")});
    m_memhWidth->setCurrentIndex(previous.options.memhWholeWords ? 1 : 0);

    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("exportPath"));
    auto* browseButton = new QPushButton(QStringLiteral("&Browse..."), this);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browseButton);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Format:"), m_format);
    form->addRow(QStringLiteral("F&ill byte:"), m_fill);
    form->addRow(QStringLiteral("&Word order:"), m_wordOrder);
    form->addRow(QStringLiteral("&$readmemh lines:"), m_memhWidth);
    form->addRow(QStringLiteral("F&ile:"), pathRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Export"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(m_format, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ExportDialog::formatChanged);
    connect(browseButton, &QPushButton::clicked, this, &ExportDialog::browse);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Export stays disabled while the path is blank after trimming, and choice trims it in the
    // same way.
    connect(m_path, &QLineEdit::textChanged, this, [this, buttons](const QString& text) {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!text.trimmed().isEmpty());
    });
    // The rows were filled before the signal was connected, so this call sets the initial
    // $readmemh state and suggested path.
    formatChanged();
}

void ExportDialog::formatChanged() {
    const ImageFormat format = formatAt(m_format->currentIndex());
    m_memhWidth->setEnabled(format == ImageFormat::Memh);
    // A path the user typed differs from m_suggestedPath and is kept. An untouched suggestion is
    // replaced with the program's name under the new format's extension.
    if (m_path->text().isEmpty() || m_path->text() == m_suggestedPath) {
        m_suggestedPath =
            QString::fromStdString(defaultImagePath(m_programPath.toStdString(), format).string());
        m_path->setText(m_suggestedPath);
    }
}

void ExportDialog::browse() {
    const QString chosen =
        QFileDialog::getSaveFileName(this, QStringLiteral("Export Machine Code"), m_path->text());
    if (!chosen.isEmpty()) {
        m_path->setText(chosen);
    }
}

ExportChoice ExportDialog::choice() const {
    ExportChoice choice;
    choice.options.format = formatAt(m_format->currentIndex());
    // This parses the text as base 16, so "FF" gives 255, the largest value the validator lets
    // through.
    choice.options.fill = static_cast<std::uint8_t>(m_fill->text().toUInt(nullptr, 16));
    choice.options.bigEndianWords = m_wordOrder->currentIndex() == 1;
    choice.options.memhWholeWords = m_memhWidth->currentIndex() == 1;
    choice.path = m_path->text().trimmed();
    return choice;
}

QString writeMachineCodeFile(const valtoris::MemoryImage& image, const ExportChoice& choice) {
    const std::filesystem::path target = choice.path.toStdString();
    std::string problem;
    try {
        problem = writeImageFile(
            target, renderImage(image, choice.options,
                                QFileInfo(choice.path).completeBaseName().toStdString()));
    } catch (const ImageFormatError& e) {
        problem = e.what();
    }
    // A rendering failure arrives as ImageFormatError and a write failure as non-empty text.
    // Either one leads to removeStaleImage on the target and to the returned message.
    if (!problem.empty()) {
        removeStaleImage(target);
    }
    return QString::fromStdString(problem);
}
