/*
 * Registers the regular and bold faces, hangs the fallback face behind the main family, and hands
 * that family to both the application font and the shared Style, so the two agree.
 */
#include "ui/app_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include "ui/style.h"

namespace tallowick::ui {

QString install_app_font()
{
    const int regular = QFontDatabase::addApplicationFont(QString::fromLatin1(APP_FONT_REGULAR));
    QFontDatabase::addApplicationFont(QString::fromLatin1(APP_FONT_BOLD));
    // Only the regular face decides success. Returning here leaves the application font and the
    // Style as they were, while a failed bold load is ignored.
    if (regular < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(regular);
    if (families.isEmpty())
        return {};
    const int fallback
        = QFontDatabase::addApplicationFont(QString::fromLatin1(FALLBACK_FONT_REGULAR));
    QFontDatabase::addApplicationFont(QString::fromLatin1(FALLBACK_FONT_BOLD));
    if (fallback >= 0)
        for (const QString& family : QFontDatabase::applicationFontFamilies(fallback))
            QFont::insertSubstitution(families.first(), family);
    QFont font(families.first());
    font.setPixelSize(18);
    font.setHintingPreference(QFont::PreferNoHinting);
    QGuiApplication::setFont(font);
    Style::instance()->set_font_family(families.first());
    return families.first();
}

} // namespace tallowick::ui
