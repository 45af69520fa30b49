/*
 * Checks how CommandLine::parse turns the process arguments into a file argument, a
 * started-from-simulator flag and a warning, and how it picks the start folder. The data rows fix
 * the accepted shapes: no argument, one file of any name, or one file followed by exactly
 * "-started_from_simulator"; any other shape yields an empty file, a false flag and one fixed
 * warning text.
 */
#include <QtTest>

#include "CommandLine.h"

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void arguments_data();
    void arguments();
    void startFolder();
};

void TestCommandLine::arguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("fromSimulator");
    QTest::addColumn<bool>("valid");

    const QString exe = QStringLiteral("valtoris-assembler");
    QTest::newRow("no argument") << QStringList{exe} << QString() << false << true;
    QTest::newRow("one file") << QStringList{exe, "prog.a"} << "prog.a" << false << true;
    QTest::newRow("definition file")
        << QStringList{exe, "cpu.assembler"} << "cpu.assembler" << false << true;
    QTest::newRow("file from simulator")
        << QStringList{exe, "prog.a", "-started_from_simulator"} << "prog.a" << true << true;
    // A second argument other than the simulator switch makes the whole line invalid, so even the
    // file is dropped.
    QTest::newRow("other third argument")
        << QStringList{exe, "prog.a", "-started_from_editor"} << QString() << false << false;
    QTest::newRow("four arguments")
        << QStringList{exe, "a.a", "-started_from_simulator", "x"} << QString() << false << false;
    // The switch is only recognised in third place; given alone it is taken as the file name.
    QTest::newRow("switch alone is a file") << QStringList{exe, "-started_from_simulator"}
                                            << "-started_from_simulator" << false << true;
}

void TestCommandLine::arguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(bool, fromSimulator);
    QFETCH(bool, valid);

    // The three trailing paths are fixed so the start folder is predictable; the file argument
    // does not depend on them.
    const CommandLine line = CommandLine::parse(arguments, "/tmp", "/opt/valtoris", "/home/u");
    QCOMPARE(line.fileArgument, file);
    QCOMPARE(line.startedFromSimulator, fromSimulator);
    if (valid) {
        QVERIFY(line.warning.isEmpty());
    } else {
        QCOMPARE(line.warning,
                 QStringLiteral("  Wrong arguments: only 0 or 1 argument is allowed\nArgument can "
                                "be: mnemonic-file (*.a) or assembler-file (*.assembler))\n\n"
                                "Arguments are ignored!"));
    }
}

// The start folder is the second parse argument unless it equals the third, with or without a
// trailing slash; then the fourth is used.
void TestCommandLine::startFolder() {
    const QStringList none{QStringLiteral("valtoris-assembler")};
    QCOMPARE(CommandLine::parse(none, "/tmp", "/opt/valtoris", "/home/u").startFolder, "/tmp");
    // Started from the executable's own folder (a double click): the home folder instead.
    QCOMPARE(CommandLine::parse(none, "/opt/valtoris", "/opt/valtoris", "/home/u").startFolder,
             "/home/u");
    QCOMPARE(CommandLine::parse(none, "/opt/valtoris/", "/opt/valtoris", "/home/u").startFolder,
             "/home/u");
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
