/*
 * Puts a light or dark look on the application. On its first call, apply() stores the platform's
 * start-up palette, style name and a desktop dark hint in a function-local static, and later calls
 * choose from that stored state. A dark look uses the Fusion style with darkPalette(), because
 * Fusion draws with the palette. isDark() classifies a palette by the lightness of its Base
 * colour. desktopPrefersDark() checks the GTK_THEME variable first and then asks gsettings, with a
 * time limit.
 */
#include "style/Theme.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>

namespace Theme {

namespace {

// captured is false until apply() runs for the first time. The other fields are only meaningful
// after that.
struct StartPalette {
    bool captured = false;
    QPalette palette;
    QString styleName;
    bool desktopDark = false;
};

StartPalette& startPalette() {
    // The static is built on first use and kept for the program's lifetime, so later apply() calls
    // always see the first call's values.
    static StartPalette start;
    return start;
}

}  // namespace

bool isDark(const QPalette& palette) {
    // QColor::lightness() ranges from 0 to 255. For example, darkPalette()'s Base (30,30,32) has a
    // lightness of about 31, so it counts as dark.
    return palette.color(QPalette::Base).lightness() < 128;
}

bool desktopPrefersDark() {
    // Any value ending in ":dark", in any letter case, counts as a dark request, and no process is
    // started.
    if (qEnvironmentVariable("GTK_THEME").endsWith(QLatin1String(":dark"), Qt::CaseInsensitive)) {
        return true;
    }
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty()) {
        return false;
    }
    // A fixed program with fixed arguments; a missing schema just answers with an error.
    QProcess query;
    query.start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                            QStringLiteral("color-scheme")});
    // The query gets 500 ms. If it times out, the process is killed and given 100 ms to end, and
    // the answer counts as not dark.
    if (!query.waitForFinished(500)) {
        query.kill();
        query.waitForFinished(100);
        return false;
    }
    // A non-zero exit code, such as from an unknown key, means not dark, whatever the output says.
    return query.exitCode() == 0 && query.readAllStandardOutput().contains("prefer-dark");
}

QPalette darkPalette() {
    QPalette palette;
    const QColor window(45, 45, 48);
    const QColor base(30, 30, 32);
    const QColor text(222, 222, 222);
    const QColor disabled(128, 128, 128);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(53, 53, 56));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, QColor(100, 160, 235));
    palette.setColor(QPalette::Highlight, QColor(42, 110, 190));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Light, QColor(75, 75, 78));
    palette.setColor(QPalette::Midlight, QColor(62, 62, 65));
    palette.setColor(QPalette::Mid, QColor(40, 40, 42));
    palette.setColor(QPalette::Dark, QColor(25, 25, 26));
    palette.setColor(QPalette::Shadow, Qt::black);
    // Only these three text roles get the grey disabled colour. Every other disabled role keeps
    // the QPalette default.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabled);
    }
    return palette;
}

void apply(QApplication& application, Scheme scheme) {
    StartPalette& start = startPalette();
    if (!start.captured) {
        start.captured = true;
        start.palette = QApplication::palette();
        start.styleName = application.style()->objectName();
        // The desktop is queried only when the platform palette is light. Otherwise the &&
        // short-circuits, desktopDark stays false, and no process is started.
        start.desktopDark = !isDark(start.palette) && desktopPrefersDark();
    }
    // System follows the stored desktop hint. A change made to the desktop setting after the first
    // apply() is not seen.
    const bool dark = scheme == Scheme::Dark || (scheme == Scheme::System && start.desktopDark);
    if (dark) {
        // Fusion draws with the palette; some platform styles ignore it.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    } else if (scheme == Scheme::Light && isDark(start.palette)) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(QApplication::style()->standardPalette());
    } else {
        // The style is recreated only when a dark or forced-light choice replaced it, so repeated
        // calls do not rebuild it.
        if (QApplication::style()->objectName() != start.styleName) {
            QApplication::setStyle(QStyleFactory::create(start.styleName));
        }
        QApplication::setPalette(start.palette);
    }
}

}  // namespace Theme
