#include "app/screens/support/licence_notices.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

namespace tallowick::app {

namespace {

QString read_text(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Splits a plain text at its blank lines.
QStringList blocks(const QString& text)
{
    QStringList out;
    for (const QString& block : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
        if (!block.trimmed().isEmpty())
            out << block.trimmed();
    return out;
}

} // namespace

QStringList LicenceNotices::paragraphs(const QString& copyright)
{
    QStringList out;
    QStringList current;
    const auto flush = [&] {
        if (!current.isEmpty())
            out << current.join(QLatin1Char('\n'));
        current.clear();
    };
    for (const QString& line : copyright.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) {
            flush();
        } else if (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))) {
            const QString body = line.mid(1);
            current << (body.trimmed() == QLatin1String(".") ? QString() : body);
        } else {
            current << line;
        }
    }
    flush();
    return out;
}

QVector<LicenceNotices::Section> LicenceNotices::sections()
{
    QVector<Section> out;
    const QJsonArray components
        = QJsonDocument::fromJson(read_text(QLatin1String(FOLDER) + QStringLiteral("components.json"))
                                      .toUtf8())
              .array();

    // The platform's own licence: Qt, linked dynamically under the LGPL 3.
    Section platform { QStringLiteral("引擎 · Qt %1").arg(QLatin1String(qVersion())),
        { QStringLiteral("Tallowick 基于 Qt %1 构建，使用其 Qt Base、Qt Declarative（Qt Quick / "
                         "QML）与 Qt Multimedia 模块，按 GNU 宽通用公共许可证第 3 版（LGPL-3.0）"
                         "以动态链接方式使用；你可以用自己构建的 Qt 替换这些库。Qt 版权归 The Qt "
                         "Company Ltd. 及其他贡献者所有，各模块的完整声明与许可全文见下方。")
                .arg(QLatin1String(qVersion())) } };
    const QStringList qt_base = paragraphs(read_text(QLatin1String(FOLDER)
        + QStringLiteral("qt6-base-dev.copyright")));
    for (const QString& paragraph : qt_base)
        if (paragraph.startsWith(QLatin1String("Files: *\n"))) {
            platform.paragraphs << paragraph;
            break;
        }
    out << platform;

    out << Section { QString::fromUtf8(FONT_HEADING),
        blocks(read_text(QLatin1String(FONT_LICENCE))) };

    for (const QJsonValue& value : components) {
        const QJsonObject component = value.toObject();
        Section section { component.value(QLatin1String("name")).toString() + QStringLiteral(" · ")
                + component.value(QLatin1String("use")).toString(),
            { QStringLiteral("软件包 %1 %2")
                    .arg(component.value(QLatin1String("package")).toString(),
                        component.value(QLatin1String("version")).toString()) } };
        section.paragraphs << paragraphs(read_text(
            QLatin1String(FOLDER) + component.value(QLatin1String("file")).toString()));
        out << section;
    }

    out << Section { QStringLiteral("提示音"),
        { QStringLiteral("发牌、筹码、轮到你、赢池与分池五个提示音由项目自带的脚本 "
                         "scripts/make-audio 合成，不含第三方录音素材，随程序以同样的条款提供。") } };
    out << Section { QStringLiteral("美术"),
        { QStringLiteral("牌面与牌桌由程序绘制；头像、图标、插图和应用图标由项目自带的脚本 "
                         "assets/art/make-art.py、assets/art/avatars/make-avatars.py 与 "
                         "assets/icons/make-icons.py 写成矢量图，再用 "
                         "ImageMagick 渲染为图片，不含第三方美术素材。") } };

    // The full texts the notices refer to by name.
    const QJsonArray common = QJsonDocument::fromJson(
        read_text(QLatin1String(FOLDER) + QStringLiteral("common-licenses.json")).toUtf8())
                                  .array();
    for (const QJsonValue& value : common) {
        const QString name = value.toString();
        out << Section { QStringLiteral("许可全文 · ") + name,
            blocks(read_text(QLatin1String(FOLDER) + QStringLiteral("common-") + name)) };
    }
    return out;
}

} // namespace tallowick::app
