/*
 * Checks the status bar's message handling through its public calls alone: each message form must
 * produce an exact label style sheet, and a message shown with a nonzero duration stays on screen
 * until it lapses, after which the latest zero-duration message returns with its own style. Each
 * test builds a fresh StatusBar, calls showMessage, and reads back text() and labelStyle().
 */
#include <QtTest>

#include "window/StatusBar.h"

class TestStatusBar : public QObject {
    Q_OBJECT
private slots:
    void formsHaveTheirColours_data();
    void formsHaveTheirColours();
    void timedMessageGivesWayToPersistent();
    void persistentMessageWaitsForTimedOne();
};

// Each row pairs a form, cast to int for the column, with the style string that labelStyle() must
// equal character for character, so the colour's spelling and case both count.
void TestStatusBar::formsHaveTheirColours_data() {
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("style");
    QTest::newRow("plain") << int(StatusBar::Form::Plain) << "QLabel { color : black; }";
    QTest::newRow("note") << int(StatusBar::Form::Note) << "QLabel { color : blue; }";
    QTest::newRow("warning") << int(StatusBar::Form::Warning) << "QLabel { color : blue; }";
    QTest::newRow("error") << int(StatusBar::Form::Error) << "QLabel { color : RED; }";
}

void TestStatusBar::formsHaveTheirColours() {
    QFETCH(int, form);
    QFETCH(QString, style);
    StatusBar bar;
    bar.showMessage("text", StatusBar::Form(form), 0);
    QCOMPARE(bar.text(), QStringLiteral("text"));
    QCOMPARE(bar.labelStyle(), style);
}

// The error carries a duration of 60, so it shows at once over "Ready"; QTRY_COMPARE then polls
// until the text is "Ready" again, which requires the timed message to lapse within that macro's
// default timeout and the earlier plain style to come back with it.
void TestStatusBar::timedMessageGivesWayToPersistent() {
    StatusBar bar;
    bar.showMessage("Ready", StatusBar::Form::Plain, 0);
    bar.showMessage("Assembling failed", StatusBar::Form::Error, 60);
    QCOMPARE(bar.text(), QStringLiteral("Assembling failed"));
    QCOMPARE(bar.labelStyle(), StatusBar::styleOf(StatusBar::Form::Error));
    QTRY_COMPARE(bar.text(), QStringLiteral("Ready"));
    QCOMPARE(bar.labelStyle(), StatusBar::styleOf(StatusBar::Form::Plain));
}

// A zero-duration message arriving while a timed one is showing does not replace it at once; it is
// held and appears only after the timed message lapses.
void TestStatusBar::persistentMessageWaitsForTimedOne() {
    StatusBar bar;
    bar.showMessage("File is loaded.", StatusBar::Form::Plain, 60);
    bar.showMessage("Assembler is ready", StatusBar::Form::Plain, 0);
    QCOMPARE(bar.text(), QStringLiteral("File is loaded."));
    QTRY_COMPARE(bar.text(), QStringLiteral("Assembler is ready"));
}

QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
