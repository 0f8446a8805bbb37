#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace tallowick::app {

// What the licence page shows: the platform's own licence, the font's, then each bundled
// component with its notices and licences as its package metadata gives them (the Debian
// copyright files copied into the resources), and where the sounds and the art come from.
// Everything is read from the program's resources; nothing is fetched.
struct LicenceNotices {
    struct Section {
        QString heading;
        // The text, one paragraph per notice (a package's copyright file gives one paragraph
        // per group of files and one per licence text).
        QStringList paragraphs;
    };

    // The resource folder of the copied notices and the manifest that lists them.
    static constexpr const char* FOLDER = ":/assets/licenses/";
    static constexpr const char* FONT_LICENCE = ":/assets/fonts/OFL.txt";
    static constexpr const char* FONT_HEADING = "界面字体 · Noto Sans CJK SC（子集）";

    static QVector<Section> sections();

    // A Debian machine-readable copyright file as paragraphs: its stanzas, with the
    // continuation lines' leading space removed and " ." turned into an empty line.
    static QStringList paragraphs(const QString& copyright);
};

} // namespace tallowick::app
