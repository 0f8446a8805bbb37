// Every character of every string literal in the app's sources (src/ and qml/) must be in the
// bundled font, or users would see empty boxes. When this fails, run scripts/subset-font.
#include <QDirIterator>
#include <QFile>
#include <QRawFont>
#include <QTest>
#include <map>
#include <set>

#include "ui/app_font.h"

namespace {

// The contents of the string literals of one C++ or QML source, comments skipped. Escape
// sequences are dropped (they stand for control characters or ASCII).
QString literal_text(const QString& source, bool qml)
{
    // Every closed literal is followed by a newline, so neighbouring texts stay apart; the
    // coverage test skips it as a control character.
    QString out;
    enum class State { Code, LineComment, BlockComment, String };
    State state = State::Code;
    // The delimiter that opened the current string. Only the same one closes it, so an apostrophe
    // inside double quotes is plain text.
    QChar quote;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        const QChar next = i + 1 < source.size() ? source.at(i + 1) : QChar();
        switch (state) {
        case State::Code:
            if (c == u'/' && next == u'/') {
                state = State::LineComment;
            } else if (c == u'/' && next == u'*') {
                state = State::BlockComment;
                ++i;
            } else if (c == u'"' || (qml && (c == u'\'' || c == u'`'))) {
                state = State::String;
                quote = c;
            } else if (c == u'\'' && !qml) {
                // A C++ character literal (or a digit separator): skip to its end.
                const qsizetype end = source.indexOf(u'\'', i + 1 + (next == u'\\' ? 2 : 0));
                // Skipping matters for '"', whose quote would otherwise open a string. The search
                // starts two further on after a backslash, so '\'' ends at its third apostrophe.
                // With no apostrophe within 8 characters, as after a lone digit separator, only
                // this one is passed over.
                if (end > i && end - i <= 8)
                    i = end;
            }
            break;
        case State::LineComment:
            if (c == u'\n')
                state = State::Code;
            break;
        case State::BlockComment:
            if (c == u'*' && next == u'/') {
                state = State::Code;
                ++i;
            }
            break;
        case State::String:
            if (c == u'\\') {
                // Jumps over the escaped character too, so an escaped quote does not end the
                // string.
                ++i;
            } else if (c == quote) {
                state = State::Code;
                out += u'\n';
            } else if (c == u'\n' && quote != u'`') {
                // Only a backtick string may span lines. Ending the others here keeps a stray
                // quote from swallowing more than the rest of its line.
                state = State::Code;
            } else {
                out += c;
            }
            break;
        }
    }
    return out;
}

} // namespace

// The first test pins down what literal_text extracts; the second relies on it to scan the source
// tree and look up each character in the two fonts.
class FontCoverageTest : public QObject {
    Q_OBJECT

private slots:
    void tokenizer_reads_only_literals()
    {
        const QString cpp = QStringLiteral(
            "// 注释\nint a = 'x'; auto s = \"牌\\n桌\"; /* 块 */ auto t = u8\"你\";\n");
        // The escape between the first two characters vanishes without splitting them, while the
        // comments and 'x' leave nothing behind.
        QCOMPARE(literal_text(cpp, false), QStringLiteral("牌桌\n你\n"));
        QCOMPARE(
            literal_text(QStringLiteral("text: '收起' // 说明\n"), true), QStringLiteral("收起\n"));
    }

    void bundled_font_covers_every_literal()
    {
        QRawFont font;
        QFile file(QString::fromLatin1(tallowick::ui::APP_FONT_REGULAR));
        QVERIFY(file.open(QIODevice::ReadOnly));
        font.loadFromData(file.readAll(), 16, QFont::PreferNoHinting);
        QVERIFY(font.isValid());
        // A subset really is a subset: a rare character the app never uses is absent.
        QVERIFY(!font.supportsCharacter(char32_t(0x9f98)));
        QRawFont fallback;
        QFile fallback_file(QString::fromLatin1(tallowick::ui::FALLBACK_FONT_REGULAR));
        QVERIFY(fallback_file.open(QIODevice::ReadOnly));
        fallback.loadFromData(fallback_file.readAll(), 16, QFont::PreferNoHinting);
        QVERIFY(fallback.isValid());

        // Ordered by code point, with a set of file names, so a character used many times in one
        // file is reported once for it.
        std::map<char32_t, std::set<QString>> missing;
        int files = 0;
        for (const char* folder : { "src", "qml" }) {
            QDirIterator it(QStringLiteral(TALLOWICK_SOURCE_DIR "/") + QLatin1String(folder),
                { QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml") },
                QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile source(path);
                QVERIFY(source.open(QIODevice::ReadOnly));
                ++files;
                const QString text
                    = literal_text(QString::fromUtf8(source.readAll()), path.endsWith(".qml"));
                // Converting to UCS-4 joins the surrogate pairs that literal_text copied as
                // separate units, so characters beyond U+FFFF are looked up whole.
                for (const char32_t code : text.toUcs4()) {
                    if (code < 0x20 || code == 0x7f)
                        continue;
                    // A character counts as missing only when both fonts lack it.
                    if (!font.supportsCharacter(code) && !fallback.supportsCharacter(code))
                        missing[code].insert(QFileInfo(path).fileName());
                }
            }
        }
        // A wrong source folder would find no files and so no missing characters; this keeps that
        // from passing.
        QVERIFY(files > 20);
        QStringList report;
        for (const auto& [code, where] : missing)
            report << QStringLiteral("U+%1 %2 in %3")
                          .arg(static_cast<uint>(code), 4, 16, QLatin1Char('0'))
                          .arg(QString::fromUcs4(&code, 1))
                          .arg(QStringList(where.begin(), where.end()).join(u", "));
        QVERIFY2(missing.empty(),
            qPrintable(QStringLiteral("the bundled font lacks these characters (run "
                                      "scripts/subset-font):\n")
                + report.join(u'\n')));
    }
};

QTEST_MAIN(FontCoverageTest)
#include "font_coverage_test.moc"
