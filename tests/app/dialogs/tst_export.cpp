/*
 * Drives machine-code export through the window's File menu action and checks the image files it
 * writes. ExportDialogs answers the window's export question from the test and keeps every choice
 * it was offered. Project builds the folder, hands the window these dialogs and opens the program,
 * and exportAs fills in the answer and fires the action. One test works the widgets of
 * ExportDialog itself instead.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "dialogs/ExportDialog.h"
#include "window/MainWindow.h"
#include "window/StatusBar.h"

namespace {

// Answers the export dialog from the test and records the choice it started from.
class ExportDialogs : public ScriptedDialogs {
public:
    // False makes exportChoice return false and leave the offered choice as it was, like a
    // cancelled dialog.
    bool accept = true;
    ExportChoice answer;
    // Kept in call order, so last() is what the latest dialog started from.
    QList<ExportChoice> offered;

    // The choice is recorded before it is overwritten, so offered shows what the window proposed,
    // not the test's answer.
    bool exportChoice(QWidget*, const QString&, ExportChoice& choice) override {
        offered.append(choice);
        if (accept) {
            choice = answer;
        }
        return accept;
    }
};

// The tiny definition and one program in a folder, opened as from the command line.
struct Project {
    QTemporaryDir dir;
    // An empty folder given to the window as its start path, kept apart from the program's folder.
    QTemporaryDir start;
    QString program;
    Window w;
    ExportDialogs* dialogs = nullptr;

    explicit Project(const QByteArray& text) {
        writeTextFile(dir.filePath("tiny.assembler"), kTinyDefinition);
        program = dir.filePath("prog.a");
        writeTextFile(program, text);
        // The raw pointer is taken before std::move, which leaves scripted empty and gives the
        // dialogs to the window.
        auto scripted = std::make_unique<ExportDialogs>();
        dialogs = scripted.get();
        w.dialogs = scripted.get();
        w.window = std::make_unique<MainWindow>(start.path(), false, std::move(scripted));
        w->show();
        w->openFileArgument(program);
    }
    void exportAs(ImageFormat format, const QString& name) {
        dialogs->answer.options.format = format;
        dialogs->answer.path = dir.filePath(name);
        w.action("actionExportMachineCode")->trigger();
    }
};

}  // namespace

class TestExport : public QObject {
    Q_OBJECT
private slots:
    void dialogPathFollowsTheFormatUntilNamed();
    void exportWritesTheImageAfterAssembling();
    void failedAssemblingLeavesNoImage();
    void cancelledOrUnsafeExportWritesNothing();
};

void TestExport::dialogPathFollowsTheFormatUntilNamed() {
    ExportChoice previous;
    previous.options.format = ImageFormat::Memh;
    previous.options.fill = 0xA;
    // Starting from a Memh choice with fill 0xA, the path takes the program's name with .mem and
    // the fill shows as 0A.
    ExportDialog dialog("/work/p/prog.a", previous, nullptr);
    auto* format = dialog.findChild<QComboBox*>("exportFormat");
    auto* path = dialog.findChild<QLineEdit*>("exportPath");
    auto* memhWidth = dialog.findChild<QComboBox*>("exportMemhWidth");
    QCOMPARE(path->text(), QStringLiteral("/work/p/prog.mem"));
    QVERIFY(memhWidth->isEnabled());
    QCOMPARE(dialog.findChild<QLineEdit*>("exportFill")->text(), QStringLiteral("0A"));

    format->setCurrentIndex(1);  // Intel HEX
    QCOMPARE(path->text(), QStringLiteral("/work/p/prog.hex"));
    QVERIFY(!memhWidth->isEnabled());
    // A typed path counts as the user's own, so later format changes leave it alone.
    path->setText("/elsewhere/rom.hex");
    format->setCurrentIndex(0);
    QCOMPARE(path->text(), QStringLiteral("/elsewhere/rom.hex"));

    // Lower-case hex is read too, so ff becomes 0xFF.
    dialog.findChild<QLineEdit*>("exportFill")->setText("ff");
    dialog.findChild<QComboBox*>("exportWordOrder")->setCurrentIndex(1);
    const ExportChoice choice = dialog.choice();
    QCOMPARE(int(choice.options.format), int(ImageFormat::Binary));
    QCOMPARE(int(choice.options.fill), 0xFF);
    QVERIFY(choice.options.bigEndianWords);
    QCOMPARE(choice.path, QStringLiteral("/elsewhere/rom.hex"));
}

void TestExport::exportWritesTheImageAfterAssembling() {
    Project p(" NOP\n HALT\n NOP\n");
    QAction* action = p.w.action("actionExportMachineCode");
    QVERIFY(action);
    QVERIFY(p.w->findChild<QMenu*>("menuFile")->actions().contains(action));
    QVERIFY(action->isEnabled());

    // Three instruction lines give three bytes, and prog.e appearing beside the program shows it
    // was assembled first.
    p.exportAs(ImageFormat::Binary, "prog.bin");
    QCOMPARE(readTextFile(p.dir.filePath("prog.bin")), QByteArray("\x00\xff\x00", 3));
    QVERIFY(QFile::exists(p.dir.filePath("prog.e")));
    QCOMPARE(p.w.status()->text(),
             QStringLiteral("Machine code exported to ") + p.dir.filePath("prog.bin"));

    // The next export starts from the last choice.
    p.exportAs(ImageFormat::Logisim, "rom.lgs");
    QCOMPARE(int(p.dialogs->offered.last().options.format), int(ImageFormat::Binary));
    // The same three values as the binary image, written as Logisim text.
    QCOMPARE(readTextFile(p.dir.filePath("rom.lgs")), QByteArray("v2.0 raw\n0 ff 0\n"));
}

void TestExport::failedAssemblingLeavesNoImage() {
    Project p(" NOP\n BOGUS\n");
    // A stale image already at the target must be gone afterwards, not merely left unwritten.
    writeTextFile(p.dir.filePath("prog.hex"), "stale");
    p.exportAs(ImageFormat::IntelHex, "prog.hex");
    QVERIFY(!QFile::exists(p.dir.filePath("prog.hex")));
    QCOMPARE(p.w.status()->text(), QStringLiteral("Assembling failed"));
}

void TestExport::cancelledOrUnsafeExportWritesNothing() {
    Project p(" HALT\n");
    p.dialogs->accept = false;
    p.exportAs(ImageFormat::Binary, "prog.bin");
    QVERIFY(!QFile::exists(p.dir.filePath("prog.e")));
    QVERIFY(!QFile::exists(p.dir.filePath("prog.bin")));

    p.dialogs->accept = true;
    // The chosen path is the program itself, so nothing is assembled or written.
    p.exportAs(ImageFormat::Binary, "prog.a");
    QCOMPARE(readTextFile(p.program), QByteArray(" HALT\n"));
    QVERIFY(!QFile::exists(p.dir.filePath("prog.e")));
    QVERIFY(p.dialogs->shown.last().text.startsWith(
        "The machine code cannot replace the program or its listing:"));
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
